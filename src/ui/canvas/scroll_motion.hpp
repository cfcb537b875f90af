#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/canvas/screen_geometry.hpp"

// What the page view does with the scroll area's outcome after it has been drawn: the page-edge
// record of one-page layouts, the settle window that makes rendering wait for a moving view, the
// momentum (fling) state and the automatic scrolling while a drag nears the view's edge.
namespace folionix::ui::canvas {

// A single page counts as shown from its top while scrolled at most this far down.
inline constexpr float page_top_tolerance = 15;
// Movements above this many points a frame keep the view "scrolling".
inline constexpr float settle_distance = 2;
inline constexpr double scroll_settle_seconds = 0.25;
// A frame after the settle time even without input.
inline constexpr double scroll_settle_repaint_seconds = 0.28;

// Momentum scrolling: samples of the last 0.1 s, speeds in points per second.
inline constexpr double fling_sample_window = 0.1;
inline constexpr double fling_stale_end = 0.05;
inline constexpr float fling_min_start_speed = 150;
inline constexpr float fling_max_speed = 8000;
inline constexpr float fling_stop_speed = 10;
inline constexpr double fling_time_constant = 0.35;

struct FlingSample {
    double time = 0;
    ScreenPoint amount;
};

struct FlingState {
    std::vector<FlingSample> samples;
    ScreenPoint velocity;
    double last_step = 0;
    std::uint8_t stuck_frames = 0;

    bool moving() const { return velocity.x != 0 || velocity.y != 0; }
    void stop() {
        velocity = {};
        stuck_frames = 0;
    }
};

// The first visible page and whether it sits at its top or bottom edge; none in continuous
// layout or when no page is visible (the record then means nothing).
struct EdgeOutcome {
    std::uint64_t page = 0;
    bool at_top = false;
    bool at_bottom = false;
};
std::optional<EdgeOutcome> page_edge_after_scroll(bool continuous,
                                                  std::optional<std::uint64_t> first_visible,
                                                  float offset_y, float content_height,
                                                  float viewport_height);

// A touchpad's gesture phases start a fling from these two; the window system in use reports no
// phases, so the window starts its flings from its own motion track instead (fling_step).
// Adds one gesture sample, dropping samples older than the sample window.
void push_fling_sample(FlingState& fling, double time, ScreenPoint amount);

// The gesture ended at `now`: the fling's starting velocity from the recent samples, or none
// (stale end, too few samples, no time between them, too slow, not finite). Clears the samples.
std::optional<ScreenPoint> fling_velocity_at_end(FlingState& fling, double now);

// One frame of a running fling: this frame's movement; the velocity decays and the fling ends
// below the stop speed or after a pause longer than the sample window.
ScreenPoint fling_step(FlingState& fling, double now);

// After the scroll area: `distance` moved since the last frame. Returns the delay after which a
// frame is wanted (the end of the settle window), none when the view did not move.
struct MotionOutcome {
    std::optional<double> repaint_after;
};
MotionOutcome track_motion(double& settle_until, FlingState& fling, ScreenPoint offset,
                           ScreenPoint last_offset, ScreenPoint fling_movement, double now);

// The change of the scroll offset this frame while a drag nears the view's edge (negative near
// the top or left edge); (0, 0) when the
// pointer is not within 32 points of the view or the view is shorter than 64 points on an axis.
ScreenPoint edge_auto_scroll(const ScreenRect& view, ScreenPoint pointer, double frame_seconds);

// The change of the vertical scroll offset this frame while a text selection is dragged into the
// band 30 points deep along the top or bottom of the visible area: 20 × the depth × the frame
// time (at most 0.05 s), positive towards the end of the document. 0 outside the bands, in an
// area under 120 points high, or without a finite pointer and frame time.
float text_drag_scroll(const ScreenRect& visible, std::optional<ScreenPoint> pointer,
                       double frame_seconds);

}  // namespace folionix::ui::canvas
