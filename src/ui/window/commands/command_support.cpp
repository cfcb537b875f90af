#include "ui/window/commands/command_support.hpp"

#include "ui/window/app.hpp"

namespace folionix::ui::commands {

settings::DocumentTab* active_tab_record(App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return nullptr;
    return &app.tabs[*app.active_tab];
}

const settings::DocumentTab* active_tab_record(const App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return nullptr;
    return &app.tabs[*app.active_tab];
}

const engine::OpenDocument* shown_document(const App& app) {
    const settings::DocumentTab* tab = active_tab_record(app);
    return tab == nullptr ? nullptr : app.engine.find(tab->document_id);
}

void show_side_panel(App& app, settings::SidePanel panel) {
    app.settings.docking_right = panel;
    app.settings.right_panel_closed = false;
    app.panels_to_reveal.push_back(settings::docking::PanelId::Inspector);
}

}  // namespace folionix::ui::commands
