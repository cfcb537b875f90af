#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_layout.hpp"

// Turns a frame's wheel input and the tab's navigation requests into scroll movements of the
// page view. The window system reports the wheel in lines only, without gesture phases, so
// momentum scrolling never starts here.
namespace folionix::ui::canvas {

// Every wheel sum is held within this many points (or lines, or pages).
inline constexpr float wheel_sum_limit = 8192;
// The line height when the toolkit reports none.
inline constexpr float default_line_height = 40;
// Margin kept beside a page brought into view, and the gap above it.
inline constexpr float go_to_margin_x = 70;
inline constexpr float go_to_gap_y = 14;
// How long a zoom change counts as moving, and when to look again after it.
inline constexpr double zoom_settle_seconds = 0.35;
// How far the render scale may move without counting as a change.
inline constexpr float render_scale_tolerance = 1.1920929e-7f;
inline constexpr double zoom_settle_repaint_seconds = 0.38;

struct WheelInput {
    float lines_x = 0;
    float lines_y = 0;
    bool ctrl = false;
    bool shift = false;
};

struct WheelAmounts {
    float x = 0;  // points
    float y = 0;
    float extra_x = 0;  // acceleration beyond the plain amounts, points
    float extra_y = 0;

    float total_x() const { return x + extra_x; }
    float total_y() const { return y + extra_y; }
};

// Line amounts of the events without Ctrl, Shift turning vertical into horizontal, with the
// tab's acceleration records updated at `now`.
WheelAmounts wheel_amounts(DocumentTab& tab, std::span<const WheelInput> events,
                           float line_height, double now);

// The extra factor of a wheel streak: 0 for a lone step, up to 5.
float wheel_extra_factor(std::int32_t streak);

struct ScrollOffset {
    std::optional<float> x;
    std::optional<float> y;
};

// The offset the tab's navigation asks for this frame (zoom anchor, then page, then
// destination), each request taken from the tab. `current` is the scroll area's offset.
ScrollOffset scroll_target(DocumentTab& tab, const PageLayout& layout, ScreenPoint current,
                           ScreenPoint view_size);

// The pixels per page point of the view; its change starts the zoom settling. True when it
// changed, so the window looks again once settled.
bool update_render_scale(DocumentTab& tab, float pixels_per_point, double now);
float render_scale_of(const DocumentTab& tab, float pixels_per_point);

}  // namespace folionix::ui::canvas
