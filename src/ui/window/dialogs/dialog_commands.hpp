#pragma once

#include <string_view>

namespace folionix::ui {
struct App;
}

namespace folionix::ui::commands {

// The commands that start with a dialog's own work rather than only opening it: the pickers
// before Replace Pages and Create PDF from images, the quick reduction, the update check, the
// field properties and the accessibility check. Runs `id` when it is one of its own and answers
// whether it was (`App::command_families`).
bool run_dialog_command(App& app, std::string_view id);

}  // namespace folionix::ui::commands
