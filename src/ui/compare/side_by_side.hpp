#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "compare/text_comparison.hpp"
#include "engine/output/compare_documents.hpp"
#include "ui/canvas/screen_geometry.hpp"

// Two documents shown next to each other after a comparison: the old file on the left, the new
// one on the right, kept at the same zoom, layout and scroll position. The half under the
// pointer leads; the other follows it.
namespace folionix::ui::compare {

// A comparison as the page area shows it.
struct CompareSession {
    std::uint64_t old_document = 0;
    std::uint64_t new_document = 0;
    bool side_by_side = false;
    std::uint64_t leading_half = 1;  // 0 the old (left) half, 1 the new (right) half
    // The scroll offsets of the old and the new tab at the end of the previous frame.
    std::array<canvas::ScreenPoint, 2> last_offsets{};
    // What the comparison found: the text differences in document order and where the pages
    // look different; the difference chosen in the results list.
    std::vector<folionix::compare::Change> changes;
    std::uint64_t old_words = 0, new_words = 0;  // for the report
    std::vector<engine::VisualDifference> visual;
    std::optional<std::size_t> selected;
};

// Narrower windows show the single page view even while a comparison is active.
inline constexpr float side_by_side_min_window_width = 1000;
inline constexpr float compare_header_height = 22;

struct Halves {
    canvas::ScreenRect left;
    canvas::ScreenRect right;
    float divider_x = 0;
};

// Two halves of equal width with one point between them; each is at least one point wide, so
// a very narrow area gives a right half that reaches past it.
Halves split_halves(const canvas::ScreenRect& area);

// The half under the pointer leads (the left one when it touches both); outside both, the one
// that led keeps leading.
std::uint64_t leading_half(const Halves& halves, std::optional<canvas::ScreenPoint> pointer,
                           std::uint64_t leading);

// The view settings the leading half dictates to the following one.
struct ViewSettings {
    float zoom = 1;
    std::uint8_t fit_mode = 0;
    bool two_page = false;
    bool continuous = true;
    std::uint16_t rotation = 0;
};
// True when the following half must take the leader's settings (a NaN zoom always differs).
bool settings_differ(const ViewSettings& leader, const ViewSettings& follower);

// Where the following half must scroll to: the leader's offset, when the leader scrolled since
// the last frame and the follower is not already there; none otherwise.
std::optional<canvas::ScreenPoint> follow_scroll(canvas::ScreenPoint leader,
                                                 canvas::ScreenPoint leader_last,
                                                 canvas::ScreenPoint follower);

}  // namespace folionix::ui::compare
