#include "ui/widgets/side_panel_choice.hpp"

namespace folionix::ui::widgets {

std::string_view side_panel_label(settings::SidePanel panel) {
    for (const SidePanelEntry& entry : side_panel_entries) {
        if (entry.panel == panel) return entry.label;
    }
    return {};
}

void choose_side_panel(settings::App& app, settings::SidePanel panel) {
    if (panel == settings::SidePanel::Comments) app.settings.comments_panel_closed = false;
    app.settings.right_panel_closed = false;
    app.settings.docking_right = panel;
    app.panels_to_reveal.push_back(settings::docking::PanelId::Inspector);
}

}  // namespace folionix::ui::widgets
