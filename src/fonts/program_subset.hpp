#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cos/byte_buffer.hpp"
#include "fonts/error.hpp"

namespace folionix::fonts {

// The program cut down to `glyphs` (with glyph 0 and the glyphs they are built from), glyph ids
// unchanged so that codes naming them stay valid; its character map keeps `characters`. Every
// name record stays, the licence among them: a subset read back from a file is asked for it
// again before it is reused. Refuses a glyph id the program doesn't have.
Result<cos::Bytes> cut_program(std::span<const std::uint8_t> program,
                               std::span<const std::uint32_t> glyphs,
                               std::u32string_view characters = {});

// The six capital letters that mark a subset's name, from the glyphs it keeps in their order,
// so that two subsets of one face get different names and the same glyphs the same one.
std::string subset_tag(std::span<const std::uint32_t> glyphs);

}  // namespace folionix::fonts
