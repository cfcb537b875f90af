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

}  // namespace folionix::fonts
