#include "ui/window/commands/window_commands.hpp"

// No registry header here: this file shares a compile batch with the window, whose system
// headers define names such as `Always`.

#include "ui/window/editing/edit_path.hpp"
#include "ui/window/commands/executor.hpp"

namespace folionix::ui {

bool apply_edit(AppCore& app, const engine::EditOp& op) {
    return editing::apply_edit(app, op);
}

void run_window_command(App& app, std::string_view id) {
    if (!commands::is_registered(id)) {
        commands::invoke(app, id);
        return;
    }
    commands::run_guarded(app, id);
}

}  // namespace folionix::ui
