#include "ui/window/widgets/panel_fields.hpp"

#include <imgui_stdlib.h>

#include "i18n/lookup.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::panels {

bool hinted_field(const char* id, std::string_view name, std::string& text, float width,
                  bool focus) {
    ImGui::SetNextItemWidth(width);
    const ImGuiID item = ImGui::GetID(id);
    if (focus || widgets::driver_focus_asked(item))
        ImGui::SetKeyboardFocusHere();
    const std::string hint(i18n::tr(name));
    const bool enter =
        ImGui::InputTextWithHint(id, hint.c_str(), &text, ImGuiInputTextFlags_EnterReturnsTrue);
    WidgetNode node;
    node.id = item;
    node.role = "TextInput";
    node.label = std::string(name);
    node.value = text;
    node.clickable = node.focusable = true;
    widgets::record_last_item(std::move(node), ImGui::IsItemActive());
    return enter;
}

bool tree_chevron(ImVec2 at, bool open, const std::string& what) {
    ImGui::SetCursorScreenPos(at);
    const ImGuiID id = ImGui::GetID("##chevron");
    bool clicked =
        ImGui::InvisibleButton("##chevron", ImVec2(tree_chevron_side, tree_chevron_side));
    clicked = widgets::driver_clicked(id) || clicked;
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = std::string(i18n::tr(open ? "Collapse" : "Expand"));
    node.description = what;
    node.clickable = true;
    widgets::record_last_item(std::move(node), false);
    if (ImGui::IsItemHovered())
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const theme::Palette colours = theme::palette();
    icons::paint_icon(*ImGui::GetWindowDrawList(), at,
                      ImVec2(at.x + tree_chevron_side, at.y + tree_chevron_side),
                      open ? "chevron-down" : "chevron-right", 14, theme::packed(colours.icon));
    return clicked;
}

}  // namespace folionix::ui::panels
