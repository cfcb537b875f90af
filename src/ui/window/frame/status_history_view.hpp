#pragma once

#include "ui/frame/frame_input.hpp"

namespace folionix::ui {

struct AppCore;

// Whether this frame holds a user action: a click of any pointer button, a key press other than
// a modifier alone, or typed characters. It ends an error the status line shows.
bool frame_has_user_action(const FrameInput& input);

// The status line's history: a button `side` points square in the title row, beside the help
// button (where it covers nothing of the panels or the page), shown once a message was set,
// that opens the list of the last messages, newest first, errors marked. Before the first
// message its place is kept empty.
void status_history_button(AppCore& app, float side);

}  // namespace folionix::ui
