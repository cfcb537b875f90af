#pragma once

#include <string_view>

namespace folionix::ui {
struct App;
}

namespace folionix::ui::commands {

// The file family: opening, creating, saving, closing, protecting, exchanging form data and the
// pages that come from other files. Runs `id` when it is one of its own and answers whether it
// was (`App::command_families`).
bool run_file_command(App& app, std::string_view id);

}  // namespace folionix::ui::commands
