#pragma once

#include "ui/frame/frame_input.hpp"

namespace folionix::ui {

struct App;

// The prompt pump: the pending prompts and the open dialog, drawn as one stack of modals above
// the window, and what their answers ask for.
void prompt_frame(App& app, WindowCommands& commands);

}  // namespace folionix::ui
