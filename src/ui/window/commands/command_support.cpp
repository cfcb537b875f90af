#include "ui/window/commands/command_support.hpp"

#include "ui/window/app.hpp"

namespace folionix::ui::commands {

const engine::OpenDocument* shown_document(const App& app) {
    const settings::DocumentTab* tab = app.current_tab();
    return tab == nullptr ? nullptr : app.engine.find(tab->document_id);
}

void show_side_panel(App& app, settings::SidePanel panel) {
    app.settings.docking_right = panel;
    app.settings.right_panel_closed = false;
    app.panels_to_reveal.push_back(settings::docking::PanelId::Inspector);
}

}  // namespace folionix::ui::commands
