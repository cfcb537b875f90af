/*
 * Lays out flat buttons at the cursor and draws the kind that pairs an icon with a label.
 * flat_button does the shared part, reserving the space, testing the pointer and animating the
 * feedback, but paints nothing except the cursor shape; its caller draws over the returned
 * rectangle. icon_text_button builds on it: it paints with the hover and press factors, records
 * the widget for automation and merges pointer and driver clicks into one result.
 */
#include "ui/window/widgets/flat_button.hpp"

#include <cfloat>

#include "ui/frame/colour_mix.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/button_look.hpp"
#include "ui/widgets/elided_label.hpp"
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
    // The space is reserved before the clip test, so a button scrolled out of view still takes its
    // place in the layout.
    ImGui::ItemSize(rect);
    if (!ImGui::ItemAdd(rect, id)) return std::nullopt;
    ImGui::KeepAliveID(id);
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return FlatButton{rect, pressed, theme::interaction_animation(id, hovered, held)};
}

namespace {

constexpr float label_points = 13;  // "medium"
constexpr float label_left = 30;
constexpr float icon_box = 18;

ImFont& label_font() {
    ImFont* font = theme::font(theme::FontFamily::Medium, label_points);
    return font != nullptr ? *font : *ImGui::GetFont();
}

}  // namespace

float icon_text_button_width(std::string_view label) {
    // The 38 is label_left (30) plus 8 points of right margin, and icon_text_button adds the same
    // number to its own measurement: a label 52 points wide gives 90. Change both together, or
    // space planned from this width won't match the button.
    return widgets::text_width(label, label_font(), label_points) + 38;
}

bool icon_text_button(const char* id_text, std::string_view icon, const std::string& label,
                      float height, std::string_view name) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImFont& font = label_font();
    const ImVec2 text = font.CalcTextSizeA(label_points, FLT_MAX, 0, label.c_str());
    const ImGuiID id = window->GetID(id_text);
    const auto button = flat_button(id, text.x + 38, height);
    if (!button) return false;
    const auto& [rect, pressed, f] = *button;
    const widgets::ButtonLook look =
        widgets::button_look(theme::palette(), widgets::ButtonKind::Flat, f.hover, f.press);
    ImDrawList* painter = window->DrawList;
    if (look.fill) painter->AddRectFilled(rect.Min, rect.Max, straight_colour(*look.fill), 6);
    // The press factor is added to the height of the icon and of the label but not to the fill, so
    // the content sinks on a still background.
    const ImVec2 icon_min(rect.Min.x + 6, rect.Min.y + (height - icon_box) / 2 + f.press);
    icons::paint_icon(*painter, icon_min, ImVec2(icon_min.x + icon_box, icon_min.y + icon_box), icon,
                      17, straight_colour(look.icon));
    const float cy = (rect.Min.y + rect.Max.y) / 2 + f.press;
    painter->AddText(&font, label_points, ImVec2(rect.Min.x + label_left, cy - text.y / 2),
                     straight_colour(look.label), label.c_str());
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    // A caller disables the button by disabling its area: the tree says so, and neither the
    // pointer nor a driver's click gets through.
    node.disabled = widgets::item_disabled();
    node.clickable = node.focusable = true;
    node.label = name.empty() ? label : std::string(name);
    // Copied out because the node is moved away before the result is worked out.
    const bool disabled = node.disabled;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    return pressed || (widgets::driver_clicked(id) && !disabled);
}

}  // namespace folionix::ui::chrome
