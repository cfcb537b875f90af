#pragma once

#include "ui/canvas/tools/canvas_input.hpp"

// The response of the canvas's interaction area that the toolkit does not give by itself: drag
// start and stop (a movement past the threshold or a long hold), click counts, the modifiers
// of the press and the secondary click. Read right after the area's widget is submitted.
namespace folionix::ui::canvas {

// Holding the button this long without moving starts a drag, so that rectangles smaller than
// the movement threshold can still be drawn.
inline constexpr double drag_hold_seconds = 0.8;

// What the response remembers between frames.
struct ResponseMemory {
    bool dragging = false;
};

// Whether a press held for `held` seconds that moved `distance` points from its origin drags.
bool drag_begins(float distance, double held, float threshold);

// The window hands over the modifiers a primary press event carried, as the platform gave them;
// the press's frame reads them even when a key was released before that frame ran.
void note_primary_press(Modifiers held);

// The frame's response of the last submitted item; `active` is false while a dialog or prompt
// holds the input.
CanvasInput read_canvas_response(ResponseMemory& memory, double now, bool active);

}  // namespace folionix::ui::canvas
