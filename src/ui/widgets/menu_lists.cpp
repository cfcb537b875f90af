#include "ui/widgets/menu_lists.hpp"

#include <algorithm>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

namespace {

using tolvo_ui::docking::PanelId;

}  // namespace

std::vector<PanelId> overflow_rows(std::span<const PanelId> group,
                                   std::span<const std::size_t> positions) {
    std::vector<PanelId> rows;
    for (std::size_t position : positions) {
        if (position < group.size()) rows.push_back(group[position]);
    }
    return rows;
}

}  // namespace folionix::ui::widgets

namespace folionix::ui::menus {

void recent_files_list(std::span<const settings::RecentFile> recent, widgets::RecentPick& pick) {
    for (std::size_t i = 0; i < recent.size(); ++i) {
        const std::string& shown = recent[i].name.empty() ? recent[i].path : recent[i].name;
        const std::string label = shown + "##recent" + std::to_string(i);
        if (widgets::menu_item(label.c_str())) pick.open = recent[i].path;
        if (ImGui::IsItemHovered())
            widgets::tooltip(recent[i].path);
    }
    ImGui::Separator();
    const std::string clear = std::string(i18n::tr("Clear Recent Files")) + "##recent";
    if (widgets::menu_item(clear.c_str())) pick.clear = true;
}

}  // namespace folionix::ui::menus
