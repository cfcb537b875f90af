/*
 * Works out where the two halves lie, which one leads, and what the other must take over from it.
 * No function here keeps state: the caller passes in the previous leader and the leader's previous
 * offset on each call.
 */
#include "ui/compare/side_by_side.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::compare {

namespace {

// Smaller movements are rounding noise of the two views, not scrolling.
constexpr float scroll_tolerance = 0.5f;

float distance(canvas::ScreenPoint a, canvas::ScreenPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

Halves split_halves(const canvas::ScreenRect& area) {
    // The gap is taken off before halving: an area from 0 to 201 gives w = 100, so left 0 to 100
    // and right 101 to 201.
    const float w = std::max(1.0f, (area.max.x - area.min.x - 1) * 0.5f);
    Halves h;
    h.left = {{area.min.x, area.min.y}, {area.min.x + w, area.max.y}};
    h.right = {{area.min.x + w + 1, area.min.y}, {area.min.x + 2 * w + 1, area.max.y}};
    h.divider_x = area.min.x + w;
    return h;
}

std::uint64_t leading_half(const Halves& halves, std::optional<canvas::ScreenPoint> pointer,
                           std::uint64_t leading) {
    if (!pointer) return leading;
    if (halves.left.contains(*pointer)) return 0;
    if (halves.right.contains(*pointer)) return 1;
    return leading;
}

bool settings_differ(const ViewSettings& leader, const ViewSettings& follower) {
    return !(leader.zoom == follower.zoom) || leader.fit_mode != follower.fit_mode ||
           leader.two_page != follower.two_page || leader.continuous != follower.continuous ||
           leader.rotation != follower.rotation;
}

std::optional<canvas::ScreenPoint> follow_scroll(canvas::ScreenPoint leader,
                                                 canvas::ScreenPoint leader_last,
                                                 canvas::ScreenPoint follower) {
    // Both tests must hold. A leader moved from y 100 to 140 pulls a follower at 100 to 140; a
    // follower already at 140 gets none, so it isn't scrolled again.
    if (distance(leader, leader_last) > scroll_tolerance &&
        distance(follower, leader) > scroll_tolerance) {
        return leader;
    }
    return std::nullopt;
}

}  // namespace folionix::ui::compare
