#pragma once

#include "ui/frame/frame_input.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::dialogs {

// The save prompt, once per frame while a close, Close all or quit waits for it: it asks about
// one document at a time (the request's own tab, else the first with unsaved changes) and its
// choice is carried out once the stack was drawn; a dismissal is a Cancel. A request whose
// document went away is answered "don't save" at once, with nothing shown.
void save_prompt(App& app, PromptContext& context, WindowCommands& commands);

}  // namespace folionix::ui::dialogs
