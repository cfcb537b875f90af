// The letters a symbolic TrueType program gives a simple font's codes when the font dictionary
// names neither an encoding nor a ToUnicode map: readers then look the code up in the program's
// symbol or Macintosh character map (or, in a program with only a Unicode map, look the code up
// there) and read the glyph's name, else the character its Unicode map gives the glyph, else the
// Mac OS Roman letter of a Macintosh map's code, so office exports written that way still read
// as words.
#pragma once

#include <array>
#include <span>
#include <string>

namespace folionix::fonts {

// Each code's glyph name, empty where the program says nothing (or is no TrueType program).
std::array<std::string, 256> truetype_code_names(std::span<const std::uint8_t> program);

// Each code's glyph name in a Type 1 program's own encoding array (a TeX subset's, which puts
// its ligatures at codes 11 to 15), empty where it names none (or the program is no Type 1).
std::array<std::string, 256> type1_code_names(std::span<const std::uint8_t> program);

}  // namespace folionix::fonts
