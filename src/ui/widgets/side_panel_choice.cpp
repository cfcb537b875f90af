/*
 * Looks up panel names in the shared entry table and passes a chosen panel on to the settings
 * code, which changes the application state.
 */
#include "ui/widgets/side_panel_choice.hpp"

#include "settings/side_panel_choice.hpp"

namespace folionix::ui::widgets {

std::string_view side_panel_label(settings::SidePanel panel) {
    for (const SidePanelEntry& entry : side_panel_entries) {
        if (entry.panel == panel) return entry.label;
    }
    // A panel without an entry gives an empty label.
    return {};
}

void choose_side_panel(settings::App& app, settings::SidePanel panel) {
    settings::open_side_panel(app, panel);
}

}  // namespace folionix::ui::widgets
