#pragma once

#include "ui/window/app.hpp"

// Small lookups every command family makes.
namespace folionix::ui::commands {

// The active tab's stored record, none on Home.
inline settings::DocumentTab* active_tab_record(App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return nullptr;
    return &app.tabs[*app.active_tab];
}
inline const settings::DocumentTab* active_tab_record(const App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return nullptr;
    return &app.tabs[*app.active_tab];
}

// The active tab's document, none on Home or when the session no longer has it.
inline const engine::OpenDocument* shown_document(const App& app) {
    const settings::DocumentTab* tab = active_tab_record(app);
    return tab == nullptr ? nullptr : app.engine.find(tab->document_id);
}

// Shows the right-hand panel on one of its tabs.
inline void show_side_panel(App& app, settings::SidePanel panel) {
    app.settings.docking_right = panel;
    app.settings.right_panel_closed = false;
    app.panels_to_reveal.push_back(settings::docking::PanelId::Inspector);
}

}  // namespace folionix::ui::commands
