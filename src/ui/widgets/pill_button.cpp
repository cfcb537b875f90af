#include "ui/widgets/pill_button.hpp"

#include <string>
#include <utility>

#include <imgui_internal.h>

#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"

namespace folionix::ui::widgets {

bool pill_button(std::string_view id_text, std::string_view text, bool primary) {
    return pill_button_with_room(id_text, text, primary, 0).clicked;
}

PillButton pill_button_with_room(std::string_view id_text, std::string_view text, bool primary,
                                 float leading) {
    PillButton out;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = window->GetID(id_text.data(), id_text.data() + id_text.size());
    const ImVec2 text_size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect rect(pos, ImVec2(pos.x + pill_width(text_size.x) + leading, pos.y + pill_height));
    if (driver_focus_asked(id)) {
        ImGui::SetKeyboardFocusHere();
    }
    ImGui::ItemSize(rect);
    if (!ImGui::ItemAdd(rect, id)) {
        return out;
    }
    bool hovered = false;
    bool held = false;
    bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);

    const theme::Palette colours = theme::palette();
    theme::Color fill = colours.popup_bg;
    if (primary) {
        fill = held ? colours.accent : colours.accent_fill;
    } else if (held) {
        fill = colours.pressed_bg;
    } else if (hovered) {
        fill = colours.hover_bg;
    }
    ImDrawList* painter = window->DrawList;
    painter->AddRectFilled(rect.Min, rect.Max, theme::packed(fill), pill_height / 2);
    if (!primary) {
        painter->AddRect(rect.Min, rect.Max, theme::packed(colours.border), pill_height / 2);
    }
    const theme::Color ink = primary ? theme::rgb(0xffffff) : colours.text;
    painter->AddText(
        ImVec2(rect.Min.x + pill_padding / 2 + leading, rect.Min.y + (pill_height - text_size.y) / 2),
        theme::packed(ink), text.data(), text.data() + text.size());

    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.disabled = item_disabled();
    node.clickable = node.focusable = true;
    node.label = std::string(text);
    const bool disabled = node.disabled;
    record_last_item(std::move(node), ImGui::IsItemFocused());
    out.clicked = (driver_clicked(id) && !disabled) || pressed;
    out.shown = true;
    out.min = rect.Min;
    out.max = rect.Max;
    out.ink = theme::packed(ink);
    return out;
}

}  // namespace folionix::ui::widgets
