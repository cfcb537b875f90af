/*
 * Divides lengths among splits and tabs and places rectangles, purely from its arguments.
 * split_rects returns the first length and the available room that resized_split_size needs to
 * turn a splitter drag back into a stored size. fit_tabs chooses which tabs are shown and leaves
 * their widths to shrink_to_fit. drop_zone_at names the zone under the pointer, and zone_rect
 * gives the area to preview for it. Unusable input either yields nothing or, in fit_tabs and
 * clamp_rect, is replaced by a usable value.
 */
#include "tolvo/ui/docking/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace folionix::tolvo_ui::docking {

namespace {

// Halvings of the level search when tabs must shrink; ample for point precision.
constexpr int kShrinkSteps = 32;
// A pointer this close to an edge, as a fraction of the panel, docks beside it.
constexpr float kEdgeZone = 0.25f;

// Tab strip inputs: what is not finite counts as 0, the rest is kept within the geometry limit.
float tame(float v) {
    // Infinity also becomes 0, not the limit, so one broken request cannot crowd out the other
    // tabs.
    if (!std::isfinite(v))
        return 0;
    return std::clamp(v, 0.0f, static_cast<float>(kMaxGeometry));
}

// The least room these tabs can be squeezed into. A tab that asks for less than the minimum keeps
// its request: 30 and 200 with a minimum of 50 need 80.
float reduced_sum(std::span<const float> requests, std::span<const std::size_t> indices,
                  float minimum) {
    float sum = 0;
    for (std::size_t i : indices)
        sum += std::min(requests[i], minimum);
    return sum;
}

}  // namespace

bool sound(const Box& b) {
    if (!std::isfinite(b.min_x) || !std::isfinite(b.min_y) || !std::isfinite(b.max_x) ||
        !std::isfinite(b.max_y)) {
        return false;
    }
    // Finite corners far apart can still give an infinite width; the upper bound rejects that as
    // well.
    const float w = b.width();
    const float h = b.height();
    return w > 0 && h > 0 && w <= kMaxGeometry && h <= kMaxGeometry;
}

std::optional<SplitRects> split_rects(const Box& rect, Axis axis, SplitSize size,
                                      float splitter_width, float minimum) {
    // Looser than sound: a box of zero width or height is accepted and gives empty parts.
    if (!std::isfinite(rect.min_x) || !std::isfinite(rect.min_y) || !std::isfinite(rect.max_x) ||
        !std::isfinite(rect.max_y) || rect.min_x > rect.max_x || rect.min_y > rect.max_y ||
        !zero_or_positive(splitter_width) || !std::isfinite(size.value) ||
        !zero_or_positive(minimum)) {
        return std::nullopt;
    }
    const bool horizontal = axis == Axis::Horizontal;
    const float start = horizontal ? rect.min_x : rect.min_y;
    const float end = horizontal ? rect.max_x : rect.max_y;
    const float length = end - start;
    // The splitter gives way in a box shorter than itself, so the available room does not go below
    // 0.
    const float splitter = std::min(splitter_width, length);
    const float available = length - splitter;
    float wanted = size.value;
    if (size.kind == SplitSize::Kind::Ratio)
        wanted = size.value * available;
    if (size.kind == SplitSize::Kind::FixedSecond)
        wanted = available - size.value;
    // Capping the minimum at half the room keeps the clamp's bounds in order. With 400 available
    // and a minimum of 40, a fixed second size of 380 asks for a first length of 20 and gets 40,
    // leaving 360 for the second.
    const float m = std::min(minimum, available / 2);
    const float first = std::clamp(wanted, m, available - m);

    // Rounding may carry a sum slightly past the end, so both borders are held to it. Each part
    // starts where the previous one stops, which leaves no gap.
    const float first_end = std::min(start + first, end);
    const float splitter_end = std::min(first_end + splitter, end);
    const auto span = [&](float from, float to) {
        return horizontal ? Box{from, rect.min_y, to, rect.max_y}
                          : Box{rect.min_x, from, rect.max_x, to};
    };
    return SplitRects{span(start, first_end), span(first_end, splitter_end),
                      span(splitter_end, end), first, available};
}

std::optional<float> resized_split_size(float first_length, float available, SplitSize::Kind kind,
                                        float current, float change, float minimum) {
    // The negated comparison also rejects a room that is not a number, and a room above 0 makes
    // the division for a ratio possible.
    if (!std::isfinite(current) || !std::isfinite(change) || !zero_or_positive(minimum) ||
        !(available > 0)) {
        return std::nullopt;
    }
    // These are the same bounds as in split_rects, so a drag cannot store a first length that
    // drawing at the same size would then correct.
    const float m = std::min(minimum, available / 2);
    const float first = std::clamp(first_length + change, m, available - m);
    // A first length of 100 moved by 60 in a room of 400 is stored as 160, 240 or 0.4, depending
    // on the kind.
    switch (kind) {
        case SplitSize::Kind::FixedFirst:
            return first;
        case SplitSize::Kind::FixedSecond:
            return available - first;
        case SplitSize::Kind::Ratio:
            return first / available;
    }
    return std::nullopt;
}

std::vector<float> shrink_to_fit(std::span<const std::size_t> indices,
                                 std::span<const float> requests, float space, float minimum) {
    std::vector<float> widths;
    widths.reserve(indices.size());
    float total = 0;
    float largest = minimum;
    for (std::size_t i : indices) {
        total += requests[i];
        largest = std::max(largest, requests[i]);
    }
    if (total <= space) {
        for (std::size_t i : indices)
            widths.push_back(requests[i]);
        return widths;
    }
    // A tab is cut to the level but not below its floor, the smaller of its request and the
    // minimum; a tab already narrower than the level keeps its request.
    const auto width_at = [&](std::size_t i, float level) {
        return std::max(std::min(requests[i], level), std::min(requests[i], minimum));
    };
    // The level lies between the minimum and the largest request. For requests of 50, 100 and 200
    // in a space of 250 with a minimum of 40, the halving closes in on 100, giving 50, 100 and
    // 100.
    float low = minimum;
    float high = largest;
    for (int step = 0; step < kShrinkSteps; ++step) {
        const float level = (low + high) / 2;
        float sum = 0;
        for (std::size_t i : indices)
            sum += width_at(i, level);
        (sum <= space ? low : high) = level;
    }
    // The low end is used because it is the last level found to fit. If even the minimum was too
    // much, or rounding adds up, the remaining space cuts the later tabs, down to 0 if need be.
    float left = std::max(space, 0.0f);
    for (std::size_t i : indices) {
        const float w = std::min(width_at(i, low), left);
        widths.push_back(w);
        left = std::max(left - w, 0.0f);
    }
    return widths;
}

// Tries the gentlest layout first: full requests, then shrunken tabs, and only then the overflow
// button.
TabFit fit_tabs(std::span<const float> raw_requests, std::size_t active, float available,
                float minimum, float overflow_button) {
    std::vector<float> requests(raw_requests.begin(), raw_requests.end());
    // Cleaning the input here meets the condition of shrink_to_fit that requests are finite and
    // not negative.
    std::transform(requests.begin(), requests.end(), requests.begin(), tame);
    available = tame(available);
    minimum = tame(minimum);
    overflow_button = tame(overflow_button);

    TabFit fit;
    const std::size_t count = requests.size();
    std::vector<std::size_t> all(count);
    std::iota(all.begin(), all.end(), std::size_t{0});
    const auto show = [&](std::span<const std::size_t> indices, float space) {
        const auto widths = shrink_to_fit(indices, requests, space, minimum);
        for (std::size_t k = 0; k < indices.size(); ++k) {
            fit.shown.emplace_back(indices[k], widths[k]);
        }
    };
    // An empty strip also leaves here, since its sum is 0, so the code below can count on at least
    // one tab.
    if (std::accumulate(requests.begin(), requests.end(), 0.0f) <= available) {
        for (std::size_t i = 0; i < count; ++i)
            fit.shown.emplace_back(i, requests[i]);
        return fit;
    }
    // A single tab takes all the room even below the minimum, as an overflow button would have no
    // other tab to make way for.
    if (count == 1) {
        fit.shown.emplace_back(0, available);
        return fit;
    }
    if (reduced_sum(requests, all, minimum) <= available) {
        show(all, available);
        return fit;
    }
    fit.overflow_width = std::min(overflow_button, available);
    const float space = available - fit.overflow_width;
    // An index past the end selects the last tab.
    active = std::min(active, count - 1);
    // The active tab's room is set aside before the others are tried, which guarantees it a place.
    // Four tabs of 100 with a minimum of 60, a room of 200 and a button of 20 leave 180: with the
    // last one active, the first two still fit and the third overflows.
    float used = std::min(requests[active], minimum);
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < count; ++i) {
        // It is added at its own position in the loop, so the shown tabs keep their order.
        if (i == active) {
            shown.push_back(i);
            continue;
        }
        const float reduced = std::min(requests[i], minimum);
        if (used + reduced <= space) {
            used += reduced;
            shown.push_back(i);
        } else {
            fit.overflow.push_back(i);  // a later, narrower tab may still fit
        }
    }
    // The selection counted minimum widths; here the tabs grow back towards their requests as far
    // as the space allows.
    show(shown, space);
    return fit;
}

std::optional<Zone> drop_zone_at(const Box& target, float strip_height, Point pointer) {
    if (!sound(target) || !std::isfinite(pointer.x) || !std::isfinite(pointer.y) ||
        !std::isfinite(strip_height) || strip_height < 0) {
        return std::nullopt;
    }
    if (pointer.x < target.min_x || pointer.x > target.max_x || pointer.y < target.min_y ||
        pointer.y > target.max_y) {
        return std::nullopt;
    }
    // A pointer exactly on the strip's lower edge already belongs to the body.
    if (pointer.y < target.min_y + std::min(strip_height, target.height()))
        return Zone::Center;
    // Distances are fractions of the panel, so the edge zones grow with it. In a panel of 400 by
    // 200, a point 80 from the left and 60 from the top gives 0.2 and 0.3, which picks the left
    // side.
    const float fx = (pointer.x - target.min_x) / target.width();
    const float fy = (pointer.y - target.min_y) / target.height();
    const std::pair<Zone, float> candidates[] = {
        {Zone::Left, fx}, {Zone::Right, 1 - fx}, {Zone::Top, fy}, {Zone::Bottom, 1 - fy}};
    auto best = candidates[0];
    for (const auto& c : candidates) {
        if (c.second < best.second)
            best = c;  // a tie keeps the earlier edge
    }
    // A distance of exactly a quarter still docks at the edge.
    return best.second > kEdgeZone ? Zone::Center : best.first;
}

// A side covers half the panel, although the pointer must be within a quarter of the edge to
// choose it.
std::optional<Box> zone_rect(const Box& t, Zone zone) {
    if (!sound(t))
        return std::nullopt;
    const float mid_x = t.min_x + t.width() / 2;
    const float mid_y = t.min_y + t.height() / 2;
    switch (zone) {
        case Zone::Center:
            return t;
        case Zone::Left:
            return Box{t.min_x, t.min_y, mid_x, t.max_y};
        case Zone::Right:
            return Box{mid_x, t.min_y, t.max_x, t.max_y};
        case Zone::Top:
            return Box{t.min_x, t.min_y, t.max_x, mid_y};
        case Zone::Bottom:
            return Box{t.min_x, mid_y, t.max_x, t.max_y};
    }
    return std::nullopt;
}

Box clamp_rect(const Box& rect, const Box& bounds) {
    if (!sound(bounds))
        return rect;
    const auto axis = [](float start, float end, float bound_start, float bound_end) {
        float size = end - start;
        if (std::isnan(size))
            size = 1;
        // The size is settled before the position, so the latest allowed start cannot fall before
        // the bounds. Within 0 to 1000, a window from 900 to 1200 keeps its 300 and moves to 700.
        size = std::min(std::max(size, 1.0f), bound_end - bound_start);
        if (std::isnan(start))
            start = bound_start;
        start = std::min(std::max(start, bound_start), bound_end - size);
        return std::pair{start, start + size};
    };
    const auto [x0, x1] = axis(rect.min_x, rect.max_x, bounds.min_x, bounds.max_x);
    const auto [y0, y1] = axis(rect.min_y, rect.max_y, bounds.min_y, bounds.max_y);
    return Box{x0, y0, x1, y1};
}

}  // namespace folionix::tolvo_ui::docking
