#pragma once

#include "ui/canvas/tool_states.hpp"

// The pointer gestures of the page canvas that outlive a frame: a drag moving or resizing
// something, a rubber band, a box or a comment being drawn, a measurement being clicked out.
namespace folionix::ui::canvas {

bool gesture_in_progress(const CanvasTools& tools);

// Ends the gesture with nothing applied: what it moved goes back to where it was and a band's
// selection to what it was before. Selections, open editors and queued edits stay.
void cancel_gesture(CanvasTools& tools);

}  // namespace folionix::ui::canvas
