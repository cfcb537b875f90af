#pragma once

#include <string_view>

#include "engine/commands/edit_op.hpp"

namespace folionix::ui {

struct App;
struct AppCore;

// Runs a command from the frame (menus, shortcuts, the palette, automation): availability with
// the reason of a refusal, the guard against internal failures, then the command's action. An
// id the registry doesn't know is answered from the tools catalogue.
void run_window_command(App& app, std::string_view id);

// Commits one edit operation as one undoable revision of the shown document (the edit path).
// A failure is shown as "{label} failed: {e}" under the operation's undo name; false then, or
// when no document is shown.
bool apply_edit(AppCore& app, const engine::EditOp& op);

}  // namespace folionix::ui
