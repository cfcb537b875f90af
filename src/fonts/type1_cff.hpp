// A Type 1 program (a PDF's FontFile, PFA or PFB) rewritten as a bare CFF program of some of its
// glyphs, so it can be given a character map in an OpenType font as any CFF program is.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cos/document.hpp"

namespace folionix::fonts {

// The outlines and advances of the glyphs `keep` names (glyph ids as FreeType numbers them) as
// CFF (Type 2 charstrings, no hints): .notdef first, then each kept glyph in the order given,
// glyph 1 being keep[0]. Only those are converted, so a program of tens of thousands of glyphs
// costs what the few a page reaches cost; an id the program lacks keeps its place as a blank
// glyph. None for any program FreeType does not read as Type 1.
std::optional<cos::Bytes> type1_as_cff(std::span<const std::uint8_t> program,
                                       std::span<const std::uint32_t> keep);

}  // namespace folionix::fonts
