#include "ui/canvas/wheel_page_turn.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::canvas {

namespace {

// A pause this long ends a gesture that never said so.
constexpr double gesture_timeout = 1.0;
// A gesture starting this soon after the previous one ended continues it.
constexpr double gesture_follow = 0.1;
// A wheel pause this long makes the next notch a fresh one.
constexpr double notch_pause = 0.15;
// Points events closer than this are a stream, not notches.
constexpr double notch_spacing = 0.02;
constexpr float notch_points = 8;
// Edge travel that turns the page; lines and pages count as this many points each.
constexpr float turn_distance = 40;
constexpr double samples_window = 0.1;

}  // namespace

void WheelPageTurn::reset_accumulation() {
    accumulated = 0;
    blocked = false;
    last_turn = none;
}

std::uint8_t WheelPageTurn::feed(Unit unit, float movement, Phase phase, double time, bool at_edge,
                                 bool block_inside) {
    if (!std::isfinite(time)) return none;
    const double since_event = time - last_event_time;
    if (since_event > gesture_timeout) gesture_state = 2;
    last_event_time = time;

    if (phase == Phase::End || phase == Phase::Cancel) {
        gesture_open = gesture_state == 0;
        gesture_end_time = time;
        gesture_state = 2;
        return none;
    }
    if (phase == Phase::Start) {
        if (gesture_open && time - gesture_end_time <= gesture_follow) {
            gesture_state = 1;
        } else {
            gesture_state = 0;
            reset_accumulation();
        }
        gesture_open = false;
        return none;
    }

    if (movement == 0 || !std::isfinite(movement)) return none;
    const std::uint8_t direction = movement < 0 ? next : previous;
    if (gesture_state == 2 && time - last_scroll_time > notch_pause) {
        const float size = std::fabs(movement);
        const bool notch = unit == Unit::Pages || (unit == Unit::Lines && size >= 1) ||
                           (unit == Unit::Points && size >= notch_points && since_event >= notch_spacing);
        if (notch) {
            last_scroll_time = time;
            if (!at_edge) return none;
            accumulated = 0;
            last_turn = direction;
            return direction;
        }
    }
    if (gesture_state == 2 && since_event > notch_pause) reset_accumulation();
    last_scroll_time = time;
    if (!at_edge) {
        accumulated = 0;
        blocked = blocked || block_inside;
        return none;
    }
    if (blocked || last_turn == direction) return none;
    const float points = unit == Unit::Points ? movement : movement * turn_distance;
    accumulated += std::clamp(points, -turn_distance, turn_distance);
    if (std::fabs(accumulated) < turn_distance) return none;
    accumulated = 0;
    last_turn = direction;
    return direction;
}

void WheelSamples::add(double time, float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!samples.empty() && samples.back().time == time) {
        samples.back().x += x;
        samples.back().y += y;
    } else {
        samples.push_back({time, x, y});
    }
    std::erase_if(samples, [&](const Sample& s) { return time - s.time > samples_window; });
}

}  // namespace folionix::ui::canvas
