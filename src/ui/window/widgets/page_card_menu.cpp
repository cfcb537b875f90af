#include "ui/window/widgets/page_card_menu.hpp"

#include <imgui.h>

#include "ui/menus/context_menus.hpp"
#include "ui/window/widgets/menu_rows.hpp"

namespace folionix::ui::canvas {

using menus::draw_menu_rows;
using menus::MenuPadding;
using menus::page_card_menu_entries;
using menus::run_command_action;

void page_context_menu(DocumentTab& tab, std::uint64_t page, bool may_organize) {
    bool open = false;
    {
        const MenuPadding padding;
        open = ImGui::BeginPopupContextItem("##card_menu");
    }
    if (!open) return;
    if (!tab.page_selection.contains(page)) {
        tab.page_selection = {page};
        tab.selection_anchor = page;
        tab.go_to_page(page);
    }
    const std::optional<std::string> chosen = draw_menu_rows(page_card_menu_entries(may_organize));
    if (chosen) {
        tab.pending_action = PendingAction{run_command_action, 0, *chosen};
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

}  // namespace folionix::ui::canvas
