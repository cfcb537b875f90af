#pragma once

#include <span>

#include "ui/canvas/screen_geometry.hpp"

// Where the floating format bar of an open paragraph goes: just above the paragraph's outline, or
// just below it, never over the paragraph itself.
namespace folionix::ui::canvas {

struct FormatBarPlace {
    ScreenPoint corner;    // the bar's top-left corner
    bool upright = false;  // its buttons stacked in a column, `bar_height` wide
};

// Where the bar goes, `bar_width` by `bar_height` points as a row of buttons, `gap` points off the
// outline. Tried in turn: above at the outline's left edge, above at its right edge, below at
// the left, below at the right; the first that stays inside the view and covers none of the
// `around` paragraphs (the heading or line just above, the next paragraph below) is taken. When
// each covers one, beside the outline's top (right, then left) where the view has room and no
// paragraph lies; then the same beside places for the bar stood upright (its buttons in a
// column), which a page margin too narrow for the row still holds; then the nearest place above
// (else below), at the outline's left, that covers no paragraph; else the first inside the view,
// above first. The place found is then moved into the view where it reaches past an edge.
FormatBarPlace format_bar_place(const ScreenRect& outline, float bar_width, float bar_height,
                                float gap, const ScreenRect& view, std::span<const ScreenRect> around);

}  // namespace folionix::ui::canvas
