#include "ui/window/widgets/side_panel_list.hpp"

#include <imgui.h>

#include <string>

#include "i18n/lookup.hpp"
#include "ui/widgets/side_panel_choice.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::menus {

void side_panel_list(settings::App& app) {
    for (const widgets::SidePanelEntry& entry : widgets::side_panel_entries) {
        const std::string id = std::string(i18n::tr(entry.label)) + "##side_panel";
        const bool shown = app.settings.docking_right == entry.panel;
        if (widgets::menu_item(id.c_str(), nullptr, shown)) {
            widgets::choose_side_panel(app, entry.panel);
            // A keyboard or automation activation closes the menu as a pointer click does.
            ImGui::CloseCurrentPopup();
        }
    }
}

}  // namespace folionix::ui::menus
