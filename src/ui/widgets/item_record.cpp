#include "ui/widgets/item_record.hpp"

#include <utility>

#include <imgui_internal.h>

#include "ui/widgets/frame_outline.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

std::optional<ClickableItem> add_clickable_item(ImGuiID id, const ImRect& rect) {
    if (driver_focus_asked(id))
        ImGui::SetKeyboardFocusHere();
    ImGui::ItemSize(rect);
    if (!ImGui::ItemAdd(rect, id))
        return std::nullopt;
    ClickableItem item;
    item.pressed = ImGui::ButtonBehavior(rect, id, &item.hovered, &item.held);
    return item;
}

bool item_disabled() {
    return (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
}

void record_last_item(WidgetNode node, bool focused) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    node.bounds = WidgetRect{min.x, min.y, max.x, max.y};
    // Controls drawn straight with the toolkit and recorded here get a style's outlines too.
    outline_drawn_frame(node.role);
    const std::uint64_t id = node.id;
    registry().add(std::move(node));
    if (focused) {
        registry().set_focus(id);
    }
}

bool driver_clicked(ImGuiID id) {
    return registry().take_action(WidgetAction::Click, id);
}

bool driver_focus_asked(ImGuiID id) {
    return registry().take_action(WidgetAction::Focus, id);
}

}  // namespace folionix::ui::widgets
