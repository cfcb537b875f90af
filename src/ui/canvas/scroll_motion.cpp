#include "ui/canvas/scroll_motion.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace folionix::ui::canvas {

namespace {

constexpr float edge_band = 32;
constexpr float edge_min_view = 64;
constexpr float edge_max_factor = 1.5f;
constexpr float edge_speed = 700;
constexpr double edge_max_frame = 0.05;

constexpr float text_drag_band = 30;
constexpr float text_drag_min_height = 120;
constexpr float text_drag_speed = 20;
constexpr float text_drag_max_depth = 1'000'000;

float edge_speed_on(float low, float high, float p, float dt) {
    if (high - low < edge_min_view) return 0;
    const float a = std::clamp((low + edge_band - p) / edge_band, 0.0f, edge_max_factor);
    const float b = std::clamp((p - (high - edge_band)) / edge_band, 0.0f, edge_max_factor);
    return (a * a - b * b) * edge_speed * dt;
}

}  // namespace

std::optional<EdgeOutcome> page_edge_after_scroll(bool continuous,
                                                  std::optional<std::uint64_t> first_visible,
                                                  float offset_y, float content_height,
                                                  float viewport_height) {
    if (continuous || !first_visible) return std::nullopt;
    const float room = std::max(content_height - viewport_height, 0.0f);
    return EdgeOutcome{*first_visible, offset_y <= page_top_tolerance, offset_y >= room - 1};
}

void push_fling_sample(FlingState& fling, double time, ScreenPoint amount) {
    if (!std::isfinite(time) || !std::isfinite(amount.x) || !std::isfinite(amount.y)) return;
    std::erase_if(fling.samples,
                  [time](const FlingSample& s) { return time - s.time > fling_sample_window; });
    fling.samples.push_back({time, amount});
}

std::optional<ScreenPoint> fling_velocity_at_end(FlingState& fling, double now) {
    const std::vector<FlingSample> samples = std::exchange(fling.samples, {});
    std::vector<FlingSample> recent;
    for (const FlingSample& s : samples) {
        if (now - s.time <= fling_sample_window) recent.push_back(s);
    }
    if (recent.size() < 2 || now - recent.back().time > fling_stale_end) return std::nullopt;
    const double span = recent.back().time - recent.front().time;
    // Below this the span would be zero in single precision.
    if (!(span > std::ldexp(1.0, -150))) return std::nullopt;
    ScreenPoint sum;
    for (std::size_t i = 1; i < recent.size(); ++i) {
        sum.x += recent[i].amount.x;
        sum.y += recent[i].amount.y;
    }
    const float t = static_cast<float>(span);
    ScreenPoint v{sum.x / t, sum.y / t};
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return std::nullopt;
    const float speed = std::hypot(v.x, v.y);
    if (speed < fling_min_start_speed) return std::nullopt;
    if (speed > fling_max_speed) {
        const float k = fling_max_speed / speed;
        v = {v.x * k, v.y * k};
    }
    return v;
}

ScreenPoint fling_step(FlingState& fling, double now) {
    if (!fling.moving()) return {};
    const double dt = now - fling.last_step;
    if (!(dt >= 0 && dt <= fling_sample_window)) {
        fling.stop();
        return {};
    }
    const float decay = static_cast<float>(std::exp(-dt / fling_time_constant));
    const float travel = static_cast<float>(fling_time_constant) * (1 - decay);
    const ScreenPoint movement{fling.velocity.x * travel, fling.velocity.y * travel};
    fling.velocity = {fling.velocity.x * decay, fling.velocity.y * decay};
    fling.last_step = now;
    if (std::hypot(fling.velocity.x, fling.velocity.y) < fling_stop_speed) fling.velocity = {};
    return movement;
}

MotionOutcome track_motion(double& settle_until, FlingState& fling, ScreenPoint offset,
                           ScreenPoint last_offset, ScreenPoint fling_movement, double now) {
    MotionOutcome outcome;
    const float d = std::hypot(offset.x - last_offset.x, offset.y - last_offset.y);
    if (d > settle_distance) {
        settle_until = now + scroll_settle_seconds;
        outcome.repaint_after = scroll_settle_repaint_seconds;
    }
    if (fling_movement.x != 0 || fling_movement.y != 0) {
        if (d > 0.01f) {
            fling.stuck_frames = 0;
        } else {
            // A fling pushing against the end of the content ends on its second still frame.
            const bool was_stuck = fling.stuck_frames >= 1;
            if (fling.stuck_frames < 255) ++fling.stuck_frames;
            if (was_stuck) fling.stop();
        }
    }
    return outcome;
}

ScreenPoint edge_auto_scroll(const ScreenRect& view, ScreenPoint pointer, double frame_seconds) {
    if (!std::isfinite(pointer.x) || !std::isfinite(pointer.y) || !std::isfinite(frame_seconds)) {
        return {};
    }
    const ScreenRect grown{{view.min.x - edge_band, view.min.y - edge_band},
                           {view.max.x + edge_band, view.max.y + edge_band}};
    if (!grown.contains(pointer)) return {};
    const float dt = static_cast<float>(std::clamp(frame_seconds, 0.0, edge_max_frame));
    // Positive moves the content towards the low edge (the view scrolls back).
    return {-edge_speed_on(view.min.x, view.max.x, pointer.x, dt),
            -edge_speed_on(view.min.y, view.max.y, pointer.y, dt)};
}

float text_drag_scroll(const ScreenRect& visible, std::optional<ScreenPoint> pointer,
                       double frame_seconds) {
    if (!pointer || !std::isfinite(pointer->y) || !std::isfinite(frame_seconds)) return 0;
    if (visible.max.y - visible.min.y < text_drag_min_height) return 0;
    const float low_edge = visible.max.y - text_drag_band;
    const float high_edge = visible.min.y + text_drag_band;
    float depth = 0;
    if (pointer->y > low_edge) depth = pointer->y - low_edge;
    else if (pointer->y < high_edge) depth = pointer->y - high_edge;
    else return 0;
    depth = std::clamp(depth, -text_drag_max_depth, text_drag_max_depth);
    const auto dt = static_cast<float>(std::clamp(frame_seconds, 0.0, edge_max_frame));
    return dt * depth * text_drag_speed;
}

}  // namespace folionix::ui::canvas
