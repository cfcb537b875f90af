#pragma once

#include "ui/frame/frame_input.hpp"

namespace folionix::ui {

struct App;

// Whether this frame holds a user action: a click of any pointer button, a key press other than
// a modifier alone, or typed characters. It ends an error the status line shows.
bool frame_has_user_action(const FrameInput& input);

// The status line's history: a small button in the window's bottom-right corner, shown once a
// message was set, that opens the list of the last messages, newest first, errors marked.
void status_history_button(App& app);

}  // namespace folionix::ui
