/*
 * Lets the user drag the four corners of one frame that the pages of a tab share.
 * camera_frame_on_page is run per page: it lays the default corners out, picks the corner nearest
 * a press and moves it until the button is let go. Corners are kept in units of the shown page and
 * turned into screen points only to compare them with the pointer, so zooming or turning the view
 * leaves the stored values alone.
 */
#include "ui/canvas/tools/camera_frame.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::canvas {

namespace {

// In screen points, as corner_near is handed corners already on the screen: a corner is as easy to
// grab at any zoom.
constexpr float corner_reach = 12;

void place_default(CameraFrame& frame, const DrawnPage& drawn) {
    frame.page = drawn.page;
    frame.corners =
        default_camera_corners(drawn.placement.shown_width, drawn.placement.shown_height);
    frame.state = CameraFrame::State::Idle;
}

// The nearest corner within reach; the earlier one on ties.
std::optional<std::uint8_t> corner_near(const std::array<ScreenPoint, 4>& corners, ScreenPoint at) {
    std::optional<std::uint8_t> best;
    float best_distance = corner_reach;
    for (std::uint8_t i = 0; i < 4; ++i) {
        const float d = std::hypot(corners[i].x - at.x, corners[i].y - at.y);
        // The test on `best` lets a corner at exactly 12 points count; the strict comparison alone
        // would refuse it.
        if (d <= corner_reach && (!best || d < best_distance)) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

}  // namespace

std::array<ScreenPoint, 4> default_camera_corners(float w, float h) {
    return {{{0.05f * w, 0.05f * h}, {w - 0.05f * w, 0.05f * h}, {w - 0.05f * w, h - 0.05f * h},
             {0.05f * w, h - 0.05f * h}}};
}

std::array<ScreenPoint, 4> camera_corners_on_screen(const CameraFrame& frame,
                                                    const PagePlacement& p) {
    std::array<ScreenPoint, 4> out{};
    for (std::size_t i = 0; i < 4; ++i) {
        // The lower limit of 0.001 avoids a division by zero on a page without size. Unturned, x =
        // 30 on a page 600 wide is the fraction 0.05, and on a screen rectangle from 100 to 400 it
        // lands at 115.
        const ScreenPoint f = turned_fraction({frame.corners[i].x / std::max(p.shown_width, 0.001f),
                                              frame.corners[i].y / std::max(p.shown_height, 0.001f)},
                                             p.view_rotation);
        out[i] = {p.screen.min.x + f.x * p.screen.width(), p.screen.min.y + f.y * p.screen.height()};
    }
    return out;
}

std::optional<PointerShape> camera_frame_on_page(CameraFrame& frame, const CameraPage& page,
                                                 const CanvasInput& in) {
    const DrawnPage& drawn = page.drawn;
    const ScreenRect& bounds = drawn.placement.screen;
    const bool over = in.pointer && bounds.contains(*in.pointer);
    if (!page.may_edit) return over ? std::optional(PointerShape::NotAllowed) : std::nullopt;
    if (frame.state == CameraFrame::State::NotSetUp && page.current) place_default(frame, drawn);

    // By the time a drag is reported the pointer may have left the corner, so the place where the
    // button went down decides what is grabbed.
    const std::optional<ScreenPoint> press =
        in.drag_started ? (in.press_origin ? in.press_origin : in.pointer)
                        : (in.any_click() ? in.pointer : std::nullopt);
    if (press && bounds.contains(*press)) {
        // A press on another page, even a plain click, takes the frame there with fresh default
        // corners; the old ones are not kept.
        if (frame.state == CameraFrame::State::NotSetUp || frame.page != drawn.page) {
            place_default(frame, drawn);
        }
        if (in.drag_started) {
            const auto grabbed = corner_near(camera_corners_on_screen(frame, drawn.placement), *press);
            frame.state = grabbed ? CameraFrame::State::Dragging : CameraFrame::State::Idle;
            frame.corner = grabbed.value_or(0);
        }
    }
    // Pages without the frame stop here, so they neither move nor end a drag that belongs to
    // another page.
    if (frame.page != drawn.page || frame.state == CameraFrame::State::NotSetUp) return std::nullopt;
    if (frame.state == CameraFrame::State::Dragging) {
        // The corner stays where the last dragged frame put it. A drag also ends when no button is
        // down, even if its stop was not reported.
        if (in.drag_stopped || !in.any_button_down) {
            frame.state = CameraFrame::State::Idle;
            return std::nullopt;
        }
        if (in.pointer) {
            const ScreenPoint shown = drawn.placement.screen_to_shown_page(*in.pointer);
            // A pointer beyond the page holds the corner at the edge: x = 640 on a page 600 wide
            // is stored as 600.
            frame.corners[frame.corner] = {std::clamp(shown.x, 0.0f, drawn.placement.shown_width),
                                           std::clamp(shown.y, 0.0f, drawn.placement.shown_height)};
        }
        return PointerShape::Grabbing;
    }
    if (over && corner_near(camera_corners_on_screen(frame, drawn.placement), *in.pointer)) {
        return PointerShape::Grab;
    }
    return std::nullopt;
}

}  // namespace folionix::ui::canvas
