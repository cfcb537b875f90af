#include "ui/canvas/overlays/format_bar_place.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace folionix::ui::canvas {

namespace {

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Up from above the outline, else down from below it, the first place in the view that covers no
// paragraph, at the outline's left edge (kept inside the view). With text close above and below
// and no margin beside (a column zoomed in) the bar stands clear of the text further off rather
// than over the line next to the one being typed.
std::optional<ScreenPoint> nearest_free_row(const ScreenRect& outline, float bar_width,
                                            float bar_height, float gap, const ScreenRect& view,
                                            std::span<const ScreenRect> around) {
    const float x = std::max(std::min(outline.min.x, view.max.x - bar_width), view.min.x);
    const auto covered = [&](float y) {
        std::optional<ScreenRect> hit;
        const ScreenRect bar{{x, y}, {x + bar_width, y + bar_height}};
        for (const ScreenRect& other : around) {
            if (!overlaps(bar, other)) continue;
            if (!hit) hit = other;
            hit->min.y = std::min(hit->min.y, other.min.y);
            hit->max.y = std::max(hit->max.y, other.max.y);
        }
        return hit;
    };
    for (float y = outline.min.y - gap - bar_height; y >= view.min.y;) {
        const std::optional<ScreenRect> hit = covered(y);
        if (!hit) return ScreenPoint{x, y};
        y = hit->min.y - gap - bar_height;
    }
    for (float y = outline.max.y + gap; y + bar_height <= view.max.y;) {
        const std::optional<ScreenRect> hit = covered(y);
        if (!hit) return ScreenPoint{x, y};
        y = hit->max.y + gap;
    }
    return std::nullopt;
}

FormatBarPlace chosen_place(const ScreenRect& outline, float bar_width, float bar_height, float gap,
                            const ScreenRect& view, std::span<const ScreenRect> around) {
    const float left = outline.min.x;
    const float right = std::max(outline.max.x - bar_width, left);
    const float above = outline.min.y - gap - bar_height;
    const float below = outline.max.y + gap;
    const std::array<ScreenPoint, 4> corners = {
        ScreenPoint{left, above}, ScreenPoint{right, above}, ScreenPoint{left, below},
        ScreenPoint{right, below}};
    const auto placed = [&](ScreenPoint at, bool upright) {
        return upright ? ScreenRect{at, {at.x + bar_height, at.y + bar_width}}
                       : ScreenRect{at, {at.x + bar_width, at.y + bar_height}};
    };
    const auto inside = [&](ScreenPoint at, bool upright = false) {
        const ScreenRect r = placed(at, upright);
        return r.min.y >= view.min.y && r.max.y <= view.max.y;
    };
    const auto free = [&](ScreenPoint at, bool upright = false) {
        const ScreenRect r = placed(at, upright);
        return std::ranges::none_of(around, [&](const ScreenRect& other) { return overlaps(r, other); });
    };
    for (const ScreenPoint& at : corners)
        if (inside(at) && free(at)) return {at};
    // Text close above and below (a body paragraph): the margin beside the paragraph's first
    // lines, right then left, covers none of it; where the margin is too narrow for the row of
    // buttons, it may still hold them in a column.
    for (const bool upright : {false, true}) {
        const float across = upright ? bar_height : bar_width;
        const std::array<ScreenPoint, 2> beside = {
            ScreenPoint{outline.max.x + gap, outline.min.y},
            ScreenPoint{outline.min.x - gap - across, outline.min.y}};
        for (const ScreenPoint& at : beside) {
            const ScreenRect r = placed(at, upright);
            if (inside(at, upright) && r.min.x >= view.min.x && r.max.x <= view.max.x &&
                free(at, upright))
                return {at, upright};
        }
    }
    if (const std::optional<ScreenPoint> at =
            nearest_free_row(outline, bar_width, bar_height, gap, view, around))
        return {*at};
    if (inside(corners[0])) return {corners[0]};
    if (inside(corners[2])) return {corners[2]};
    return {corners[0]};
}

float kept_between(float at, float length, float low, float high) {
    return std::max(std::min(at, high - length), low);
}

}  // namespace

FormatBarPlace format_bar_place(const ScreenRect& outline, float bar_width, float bar_height,
                                float gap, const ScreenRect& view, std::span<const ScreenRect> around) {
    FormatBarPlace place = chosen_place(outline, bar_width, bar_height, gap, view, around);
    // A paragraph reaching past the view's edge (zoomed in, scrolled) would take the bar over the
    // panels beside the view: the bar stays inside the view, whatever it then covers.
    const float across = place.upright ? bar_height : bar_width;
    const float down = place.upright ? bar_width : bar_height;
    place.corner.x = kept_between(place.corner.x, across, view.min.x, view.max.x);
    place.corner.y = kept_between(place.corner.y, down, view.min.y, view.max.y);
    return place;
}

}  // namespace folionix::ui::canvas
