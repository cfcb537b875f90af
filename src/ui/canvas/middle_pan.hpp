#pragma once

#include <optional>

#include "ui/canvas/screen_geometry.hpp"

// Grabbing the pages with the middle mouse button: while it is held the view scrolls by the
// pointer's movement, wherever the pointer goes inside the window.
namespace folionix::ui::canvas {

struct MiddlePan {
    bool active = false;
    ScreenPoint last;      // where the pointer was in the previous frame of the pan
    bool engaged = false;  // the middle button took part in this frame's pointer input
};

// What the toolkit saw of the pointer this frame.
struct MiddlePanInput {
    std::optional<ScreenPoint> pointer;  // the latest position, when both coordinates are finite
    std::optional<ScreenPoint> press{};    // the first middle press at a finite position
    bool released = false;
    bool held = false;
    bool window_has_pointer = true;
    // A pan may start only where the page view is the topmost layer and no other pointer
    // interaction (a drag of a slider, a splitter, ...) is going on.
    bool view_on_top = false;
    bool other_interaction = false;
};

// One frame of the pan: the scroll delta in screen points (the pointer's movement), zero when
// nothing moves. A pan starts at a press inside the visible part of the page view, edges
// included, and ends when the button is let go (after its last movement) or the pointer leaves
// the window.
ScreenPoint middle_pan_input(MiddlePan& pan, const MiddlePanInput& input, ScreenRect visible_view);

// The middle button as the toolkit saw it this frame; `view_on_top` when the view, not a popup
// or panel above it, has the pointer.
MiddlePanInput middle_pan_seen(bool view_on_top);

// The pointer while a pan grabs the pages: the closed hand, wherever it goes, given back to the
// toolkit as the pan ends. Answers whether the pan took the pointer this frame; otherwise its
// shape is the caller's.
bool paint_pan_feedback(const MiddlePan& pan);

}  // namespace folionix::ui::canvas
