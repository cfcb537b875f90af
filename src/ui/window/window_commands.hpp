#pragma once

#include <string_view>

#include "engine/commands/edit_op.hpp"
#include "ui/window/app.hpp"

namespace folionix::ui {

// Runs a registry command from the frame. Until the command executor exists only a few run here:
// the palette, closing a tab, File > Open, removing security, the theme commands and resetting
// the panel layout (whose refusal becomes the status message); the others are handed on to the
// executor's list (`commands_run`).
void run_window_command(App& app, std::string_view id);

// Commits one edit operation as one undoable revision of the shown document. A failure is shown
// as "{label} failed: {e}" under the operation's undo name; false then, or when no document is
// shown.
bool apply_edit(App& app, const engine::EditOp& op);

}  // namespace folionix::ui
