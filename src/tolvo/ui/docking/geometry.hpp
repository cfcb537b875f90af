#pragma once

#include "tolvo/ui/docking/dock_state.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// The arithmetic of drawing a docking layout: dividing splits, turning splitter drags back into
// sizes, sharing a tab strip, finding the drop zone under the pointer, and keeping floating
// windows on the screen. All pure; the docking area draws with the results.
namespace folionix::tolvo_ui::docking {

// An axis-aligned rectangle by its corners, in points (unlike the x, y, width, height of a
// floating window's Rect).
struct Box {
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    float width() const { return max_x - min_x; }
    float height() const { return max_y - min_y; }
    bool operator==(const Box&) const = default;
};

struct Point {
    float x = 0, y = 0;
};

// A box is sound when its corners are finite and its width and height are above 0 and at most
// the geometry limit.
bool sound(const Box& box);

struct SplitRects {
    Box first;
    Box splitter;
    Box second;
    float first_length = 0;  // along the split's axis
    float available = 0;     // the split's length along its axis minus the splitter
};

// Nothing when the box is inverted or not finite, or the splitter width, size value or minimum
// is not usable. The first child's length is kept at least `minimum` (at most half the room)
// away from both ends.
std::optional<SplitRects> split_rects(const Box& rect, Axis axis, SplitSize size,
                                      float splitter_width, float minimum);

// The value of a size of the given kind after the first child's length changed by `change`.
std::optional<float> resized_split_size(float first_length, float available, SplitSize::Kind kind,
                                        float current, float change, float minimum);

struct TabFit {
    std::vector<std::pair<std::size_t, float>> shown;  // tab index, width
    std::vector<std::size_t> overflow;                 // tabs that did not fit
    float overflow_width = 0;                          // kept for the overflow button
};

// Shares `available` among the tabs. When even minimum-width tabs do not fit, the active tab
// and those that fit beside it are shown and the rest go to the overflow button.
TabFit fit_tabs(std::span<const float> requests, std::size_t active, float available, float minimum,
                float overflow_button);

// The widths of the given tabs in `space`: their requests when those fit, else each capped at a
// common level found by halving, never below the smaller of its request and the minimum and
// never beyond the space still left. Requests must be finite and not negative.
std::vector<float> shrink_to_fit(std::span<const std::size_t> indices,
                                 std::span<const float> requests, float space, float minimum);

// The zone of a panel a dropped panel would go to; over the tab strip always the centre.
std::optional<Zone> drop_zone_at(const Box& target, float strip_height, Point pointer);

// The part of a panel the drop preview covers for a zone.
std::optional<Box> zone_rect(const Box& target, Zone zone);

// Keeps a floating window inside the bounds, shrinking it to them when it is larger.
Box clamp_rect(const Box& rect, const Box& bounds);

}  // namespace folionix::tolvo_ui::docking
