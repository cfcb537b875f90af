#pragma once

#include "ui/frame/frame_input.hpp"

namespace folionix::ui {

struct AppCore;

// The arrow keys move what "Edit text & images" has selected on the current tab's page by one
// page unit each (ten with Shift): only in a document that may be changed, while no text field
// has the keys and no edit of the tab waits to be committed. Consumes the arrows it uses, so the
// view does not scroll with them too; true when a move was queued.
bool nudge_selected_objects(AppCore& app, FrameInput& input);

}  // namespace folionix::ui
