#include "ui/window/automation_hooks.hpp"

namespace folionix::ui {

// Without the automation channel there is nothing to feed, answer or read back.
void apply_synthetic_input(App&, FrameInput&) {}
void handle_automation(App&, FrameInput&, WindowCommands&) {}
void read_back_screenshot(App&, int, int) {}

}  // namespace folionix::ui
