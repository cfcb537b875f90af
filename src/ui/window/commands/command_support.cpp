#include "ui/window/commands/command_support.hpp"

namespace folionix::ui::commands {

void show_side_panel(settings::App& app, settings::SidePanel panel) {
    app.settings.docking_right = panel;
    app.settings.right_panel_closed = false;
    app.panels_to_reveal.push_back(settings::docking::PanelId::Inspector);
}

}  // namespace folionix::ui::commands
