#pragma once

#include <span>

#include "ui/canvas/screen_geometry.hpp"

// Where the floating format bar of an open paragraph goes: just above the paragraph's outline, or
// just below it, never over the paragraph itself.
namespace folionix::ui::canvas {

// The top-left corner of the bar, `bar_width` by `bar_height` points, `gap` points off the
// outline. Tried in turn: above at the outline's left edge, above at its right edge, below at
// the left, below at the right; the first that stays inside the view and covers none of the
// `around` paragraphs (the heading or line just above, the next paragraph below) is taken. When
// each covers one, beside the outline's top (right, then left) where the view has room and no
// paragraph lies; else the first inside the view, above first.
ScreenPoint format_bar_corner(const ScreenRect& outline, float bar_width, float bar_height, float gap,
                              const ScreenRect& view, std::span<const ScreenRect> around);

}  // namespace folionix::ui::canvas
