#pragma once

#include <span>

// Dropping a dragged tab after the last tab of a docked row.
namespace folionix::ui::docking {

struct TabRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

// Tabs wider or taller than this are layout glitches, not tabs.
inline constexpr float kMaxTabExtent = 1'000'000.0f;

// The right edge of the row's last real tab: starting from the row's left edge, the largest right
// edge among tabs with finite coordinates and a width and height above 0 and at most
// kMaxTabExtent; then no further right than `limit` (ignored when it is not a number).
float tab_row_end(std::span<const TabRect> tabs, float row_left, float limit);

}  // namespace folionix::ui::docking
