// A Type 1 program (a PDF's FontFile, PFA or PFB) rewritten as a bare CFF program of the same
// glyphs in the same order, so it can be given a character map in an OpenType font as any CFF
// program is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "cos/document.hpp"

namespace folionix::fonts {

// The program's outlines and advances as CFF (Type 2 charstrings, no hints; glyph ids as
// FreeType numbers them, .notdef first); none for any program FreeType does not read as Type 1.
std::optional<cos::Bytes> type1_as_cff(std::span<const std::uint8_t> program);

}  // namespace folionix::fonts
