#pragma once

#include <array>
#include <cstdint>

namespace folionix::fonts {

// Advance widths (thousandths of an em) by WinAnsi byte of the faces a reader without the
// standard fonts sets in their place, 0 where a face has no glyph: a table per substitute family
// (Liberation, TeX Gyre, DejaVu), its rows numbered as STANDARD14_WIDTHS' first twelve
// (scripts/generate_substitute_face_widths.py writes substitute_face_widths.cpp).
inline constexpr int kSubstituteFamilyCount = 3;
extern const std::array<std::array<std::array<std::uint16_t, 256>, 12>, kSubstituteFamilyCount>
    SUBSTITUTE_FACE_WIDTHS;

}  // namespace folionix::fonts
