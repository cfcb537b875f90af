#include "ui/window/widgets/flat_button.hpp"

#include "ui/frame/colour_mix.hpp"
#include "ui/theme/motion.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::chrome {

ImU32 straight_colour(theme::Color premultiplied) {
    return theme::packed(frame::straight(premultiplied));
}

std::optional<FlatButton> flat_button(ImGuiID id, float width, float height) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect rect(pos, ImVec2(pos.x + width, pos.y + height));
    ImGui::ItemSize(rect);
    if (!ImGui::ItemAdd(rect, id)) return std::nullopt;
    ImGui::KeepAliveID(id);
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return FlatButton{rect, pressed, theme::interaction_animation(id, hovered, held)};
}

bool icon_text_button(const char* id_text, std::string_view icon, const std::string& label,
                      float height) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 text = ImGui::CalcTextSize(label.c_str());
    const ImGuiID id = window->GetID(id_text);
    const auto button = flat_button(id, text.x + 38, height);
    if (!button) return false;
    const auto& [rect, pressed, f] = *button;
    const theme::Palette p = theme::palette();
    const theme::Color fill = frame::mix(frame::fade(p.hover_bg, f.hover), p.pressed_bg, f.press);
    ImDrawList* painter = window->DrawList;
    if (fill.a > 0) painter->AddRectFilled(rect.Min, rect.Max, straight_colour(fill), p.radius);
    const float cy = (rect.Min.y + rect.Max.y) / 2 + f.press;
    icons::paint_icon(*painter, ImVec2(rect.Min.x + 8, cy - 8), ImVec2(rect.Min.x + 24, cy + 8),
                      icon, 16, theme::packed(p.icon));
    painter->AddText(ImVec2(rect.Min.x + 28, cy - text.y / 2), theme::packed(p.text),
                     label.c_str());
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.clickable = node.focusable = true;
    node.label = label;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    return pressed || widgets::driver_clicked(id);
}

}  // namespace folionix::ui::chrome
