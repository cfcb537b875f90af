#include "ui/window/commands/command_support.hpp"

#include "settings/side_panel_choice.hpp"

namespace folionix::ui::commands {

// A command that shows a page is the user's choice as much as a click on the rail: it follows
// the same rule (Comments asked for again may open by itself later; a page chosen while reading
// is the one kept when Read ends).
void show_side_panel(settings::App& app, settings::SidePanel panel) {
    settings::open_side_panel(app, panel);
}

}  // namespace folionix::ui::commands
