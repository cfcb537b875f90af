#include "settings/side_panel_choice.hpp"

namespace folionix::settings {

void open_side_panel(App& app, SidePanel panel) {
    if (panel == SidePanel::Comments) app.settings.comments_panel_closed = false;
    app.settings.right_panel_closed = false;
    app.settings.docking_right = panel;
    app.panels_to_reveal.push_back(docking::PanelId::Inspector);
}

void close_side_panel(App& app) {
    if (app.settings.docking_right == SidePanel::Comments) app.settings.comments_panel_closed = true;
    app.settings.right_panel_closed = true;
    app.settings.docking_right.reset();
}

}  // namespace folionix::settings
