#pragma once

#include <imgui.h>

#include "ui/frame/frame_input.hpp"

namespace folionix::ui::widgets {

// Takes this frame's Enter presses meant to submit the text box `id` while it has keyboard
// focus: presses without Alt and Shift, and of those only the ones with Ctrl (or the command
// key) unless `plain_enter_submits`. The presses taken are consumed and hidden from the toolkit,
// so the box never turns them into a line break. True when at least one was taken.
bool take_enter_press(FrameInput& input, ImGuiID id, bool plain_enter_submits);

// The same for a box drawn where only the toolkit's keys are at hand: true when Enter with Ctrl
// (or the command key) and without Alt and Shift was pressed this frame while `id` has keyboard
// focus. The press is hidden from the toolkit, which would otherwise end the box's editing.
bool take_toolkit_ctrl_enter(ImGuiID id);

}  // namespace folionix::ui::widgets
