/*
 * Places, draws and toggles a page card's selection box. The drawing call only reports a click and
 * leaves the selection alone, so the caller passes a true result on to the toggle.
 */
#include "ui/window/page_grid/page_grid_check.hpp"

#include <imgui.h>

#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::canvas {

ScreenRect page_check_box_rect(const ScreenRect& card) {
    return {{card.min.x + 8, card.min.y + 8}, {card.min.x + 28, card.min.y + 28}};
}

bool page_check_box(const ScreenRect& rect, bool page_selected, const std::string& name) {
    ImGui::SetCursorScreenPos(ImVec2(rect.min.x, rect.min.y));
    bool clicked = false;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    const bool open = widgets::begin_child("##page-check", ImVec2(rect.width(), rect.height()), false,
                                           ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground |
                                               ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar();
    if (open) {
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, 2));
        const ImGuiID id = ImGui::GetID("##page-selected");
        // Checkbox flips this copy on a click and the copy is then dropped; the state recorded
        // below stays the one passed in.
        bool checked = page_selected;
        clicked = ImGui::Checkbox("##page-selected", &checked);
        ImGui::PopStyleVar();
        if (!clicked && widgets::driver_clicked(id)) clicked = true;
        if (ImGui::IsItemHovered())
            widgets::tooltip(name);
        WidgetNode node;
        node.id = id;
        node.role = "CheckBox";
        node.clickable = node.focusable = true;
        node.label = name;
        node.toggled = page_selected ? Toggled::True : Toggled::False;
        widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    }
    // Called also when the child did not open, as ImGui pairs every begin of a child with an end.
    widgets::end_child();
    return clicked;
}

void toggle_page_selection(DocumentTab& tab, std::uint64_t page) {
    // A count of 0 means the page was not selected: from {2, 5}, page 5 leaves {2} and page 7
    // gives {2, 5, 7}.
    if (tab.page_selection.erase(page) == 0) tab.page_selection.insert(page);
    // The anchor moves even when the page was just taken out.
    tab.selection_anchor = page;
}

}  // namespace folionix::ui::canvas
