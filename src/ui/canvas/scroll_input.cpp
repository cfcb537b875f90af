#include "ui/canvas/scroll_input.hpp"

#include <algorithm>
#include <cmath>

#include "ui/canvas/frame_requests.hpp"

namespace folionix::ui::canvas {

namespace {

float clamp_sum(float v) {
    return std::clamp(v, -wheel_sum_limit, wheel_sum_limit);
}

// The acceleration record of one axis takes a step; returns the extra amount.
float accelerate(WheelAccel& accel, float amount, double now) {
    if (amount == 0) return 0;
    const std::int8_t direction = amount > 0 ? 1 : -1;
    if (!std::isfinite(now)) {
        accel = {now, 0, direction};
        return 0;
    }
    const double dt = now - accel.last_step_time;
    if (dt > 0.3 || direction != accel.direction) {
        accel.streak = 0;
    } else if (dt <= 0.08) {
        accel.streak = std::min(accel.streak + 1, 17);
    } else {
        accel.streak = std::max(accel.streak - 1, 0);
    }
    accel.last_step_time = now;
    accel.direction = direction;
    return clamp_sum(amount * wheel_extra_factor(accel.streak));
}

float clamp_offset(float v, float room) {
    return std::clamp(v, 0.0f, std::max(room, 0.0f));
}

}  // namespace

float wheel_extra_factor(std::int32_t streak) {
    return std::min(1.0f + 0.4f * static_cast<float>(std::min(streak, 13)), 6.0f) - 1.0f;
}

WheelAmounts wheel_amounts(DocumentTab& tab, std::span<const WheelInput> events,
                           float line_height, double now) {
    const float line = std::isnormal(line_height) && line_height > 0 ? line_height
                                                                      : default_line_height;
    float lines_x = 0;
    float lines_y = 0;
    for (const WheelInput& e : events) {
        if (e.ctrl || !std::isfinite(e.lines_x) || !std::isfinite(e.lines_y)) continue;
        if (e.shift) {
            lines_x = clamp_sum(lines_x + line * std::clamp(e.lines_x + e.lines_y, -10.0f, 10.0f));
        } else {
            lines_x = clamp_sum(lines_x + line * std::clamp(e.lines_x, -10.0f, 10.0f));
            lines_y = clamp_sum(lines_y + line * std::clamp(e.lines_y, -10.0f, 10.0f));
        }
    }
    WheelAmounts amounts;
    amounts.x = lines_x;
    amounts.y = lines_y;
    amounts.extra_x = accelerate(tab.wheel_accel[0], lines_x, now);
    amounts.extra_y = accelerate(tab.wheel_accel[1], lines_y, now);
    return amounts;
}

ScrollOffset scroll_target(DocumentTab& tab, const PageLayout& layout, ScreenPoint current,
                           ScreenPoint view_size) {
    ScrollOffset offset;
    if (layout.page_rects.empty()) return offset;
    const std::uint64_t last = layout.page_rects.size() - 1;
    const float room_x = layout.content_width - view_size.x;
    const float room_y = layout.shown_height - view_size.y;
    if (auto anchor = std::exchange(tab.zoom_anchor, std::nullopt)) {
        const ScreenRect& r = layout.page_rects[std::min(anchor->page, last)];
        const float px = r.min.x + anchor->in_page.x * r.width();
        const float py = r.min.y + anchor->in_page.y * r.height() - layout.shown_top;
        offset.x = clamp_offset(px - anchor->in_view.x, room_x);
        offset.y = clamp_offset(py - anchor->in_view.y, room_y);
    } else if (auto scroll = std::exchange(tab.pending_scroll, std::nullopt)) {
        const ScreenRect& r = layout.page_rects[std::min(scroll->page, last)];
        float x = current.x;
        if (r.width() + 2 * go_to_margin_x <= view_size.x) {
            const bool inside = r.min.x - go_to_margin_x >= current.x &&
                                r.max.x + go_to_margin_x <= current.x + view_size.x;
            if (!inside) x = (r.min.x + r.max.x - view_size.x) / 2;
        } else {
            x = std::clamp(current.x, r.min.x - go_to_margin_x,
                           std::max(r.min.x - go_to_margin_x, r.max.x + go_to_margin_x - view_size.x));
        }
        if (std::abs(x - current.x) > 0.5f) offset.x = clamp_offset(x, room_x);
        const float y = r.min.y - layout.shown_top - go_to_gap_y + scroll->fraction * r.height();
        offset.y = clamp_offset(y, room_y);
    }
    if (auto destination = std::exchange(tab.pending_destination, std::nullopt)) {
        const ScreenRect& r = layout.page_rects[std::min(destination->page, last)];
        if (destination->x) {
            offset.x = clamp_offset(r.min.x + *destination->x * r.width() - destination->in_view.x,
                                    room_x);
        }
        if (destination->y) {
            offset.y = clamp_offset(r.min.y - layout.shown_top + *destination->y * r.height() -
                                        destination->in_view.y,
                                    room_y);
        }
    }
    return offset;
}

float render_scale_of(const DocumentTab& tab, float pixels_per_point) {
    return pixels_per_point * tab.zoom * points_to_screen;
}

bool update_render_scale(DocumentTab& tab, float pixels_per_point, double now) {
    const float scale = render_scale_of(tab, pixels_per_point);
    tab.current_render_key = render_key_for(scale);
    // Any change beyond one step of single precision: a zoom that moves by less than a key's
    // step still moves, and the view waits for it to stop before it asks for sharper images.
    if (!(std::abs(scale - tab.render_scale) > render_scale_tolerance)) return false;
    const bool first = tab.render_scale == 0;
    tab.render_scale = scale;
    if (first) return false;
    tab.render_settle_time = now + zoom_settle_seconds;
    return true;
}

}  // namespace folionix::ui::canvas
