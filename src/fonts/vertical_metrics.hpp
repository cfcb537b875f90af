#pragma once

#include <optional>

#include "cos/document.hpp"

namespace folionix::fonts {

// How far a font's glyph boxes reach above and below the baseline, per unit of font size
// (descent negative).
struct VerticalMetrics {
    double ascent = 0;
    double descent = 0;
};

// The ascent and descent text readers draw a glyph's box with, where the font itself says: the
// embedded program's own metrics (FontFile, FontFile2 or FontFile3, of the first descendant for a
// Type0 font, as FreeType reads them), or a Type 3 font's FontBBox through its FontMatrix. None
// for a font without a readable program, or whose program or box gives no height; the
// descriptor's Ascent and Descent then stand.
std::optional<VerticalMetrics> font_vertical_metrics(const cos::Document& document,
                                                     const cos::Dictionary& font);

}  // namespace folionix::fonts
