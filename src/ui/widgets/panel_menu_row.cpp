/*
 * Draws one menu row and mirrors it in the automation tree, so a press by the user and a click
 * from the driver end in the same true result.
 */
#include "ui/widgets/panel_menu_row.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include "ui/widgets/item_record.hpp"

namespace folionix::ui::widgets {

bool callback_menu_row(const PanelMenuList& list, tolvo_ui::docking::PanelId panel) {
    const std::string title = list.title ? list.title(panel) : std::string();
    const std::string text = list.row_text ? list.row_text(title) : title;
    // The panel id keeps rows of equal titles apart.
    const std::string label =
        fmt::format("{}##panel-row-{}", text, static_cast<int>(panel));
    const ImGuiID id = ImGui::GetID(label.c_str());
    // SetKeyboardFocusHere acts on the next item submitted, so the request has to come before
    // MenuItem.
    if (driver_focus_asked(id))
        ImGui::SetKeyboardFocusHere();
    const bool pressed = ImGui::MenuItem(label.c_str());
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = title;
    node.clickable = node.focusable = true;
    node.disabled = item_disabled();
    record_last_item(std::move(node), ImGui::IsItemFocused());
    // MenuItem withholds only its own press while disabled; the driver's click needs the check
    // made here.
    return pressed || (driver_clicked(id) && !item_disabled());
}

}  // namespace folionix::ui::widgets
