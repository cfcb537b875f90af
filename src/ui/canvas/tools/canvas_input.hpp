#pragma once

#include <cstdint>
#include <optional>

#include "ui/canvas/screen_geometry.hpp"

// What the canvas saw of the pointer and keyboard in one frame. The window fills it from the
// toolkit; the tool rules read nothing else, so they run headless in tests.
namespace folionix::ui::canvas {

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool command = false;  // Ctrl on Linux; kept apart so the rules read like the platform's

    bool operator==(const Modifiers&) const = default;
};

struct CanvasInput {
    std::optional<ScreenPoint> pointer;
    // Where the held (or just released) primary button went down.
    std::optional<ScreenPoint> press_origin;
    // Where this frame's first primary press event happened, when there was one.
    std::optional<ScreenPoint> press_position;
    bool primary_pressed = false;  // went down this frame
    bool primary_down = false;
    bool primary_released = false;
    bool any_button_down = false;
    Modifiers modifiers;                       // now
    std::optional<Modifiers> press_modifiers;  // of this frame's primary press event
    double time = 0;                           // input clock, seconds
    float time_step = 0;

    // The canvas area's response this frame.
    bool hovered = false;
    bool clicked = false;          // primary press and release without a drag
    bool synthetic_click = false;  // keyboard activation or automation
    bool secondary_clicked = false;
    bool double_clicked = false;
    bool triple_clicked = false;
    bool drag_started = false;
    bool dragged = false;
    bool drag_stopped = false;

    // The toolkit's multi-click limits.
    double double_click_delay = 0.30;
    float click_distance = 6;

    bool any_click() const { return clicked || synthetic_click; }
};

// Shift, Ctrl or Command at this frame's primary press; the current keys without a press.
inline bool click_extends_selection(const CanvasInput& in) {
    const Modifiers& m = in.press_modifiers ? *in.press_modifiers : in.modifiers;
    return m.shift || m.ctrl || m.command;
}

// The pointer shapes a tool asks for; the window maps them to the platform's cursors.
enum class PointerShape : std::uint8_t {
    Default,
    Text,
    Crosshair,
    PointingHand,
    Move,
    Grab,
    Grabbing,
    NotAllowed,
    ResizeHorizontal,
    ResizeNwse,
    ResizeNesw,
    ResizeVertical,
};

}  // namespace folionix::ui::canvas
