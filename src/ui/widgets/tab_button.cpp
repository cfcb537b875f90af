/*
 * Draws one tab straight into the window's draw list and reports clicks on it. The label is
 * measured first because its width sets the rectangle, which is then registered as the clickable
 * item; the node for automation is recorded while that item is still the last one. Only then are
 * the animated colours worked out and the highlight, label and accent bar painted, in that order.
 */
#include "ui/widgets/tab_button.hpp"

#include <cfloat>
#include <string>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/frame/colour_mix.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/button_look.hpp"
#include "ui/widgets/item_record.hpp"

namespace folionix::ui::widgets {

namespace {

// Draw list calls do not apply the style's alpha, so it is multiplied in here: a colour of alpha
// 0.8 under a style alpha of 0.5 is painted at 0.4.
ImU32 tab_painted(theme::Color premultiplied) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(theme::packed(frame::straight(premultiplied)));
    c.w *= ImGui::GetStyle().Alpha;
    return ImGui::ColorConvertFloat4ToU32(c);
}

}  // namespace

bool tab_button(std::string_view id_text, std::string_view text, bool selected) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = window->GetID(id_text.data(), id_text.data() + id_text.size());
    ImFont* font = theme::font(selected ? theme::FontFamily::Semibold : theme::FontFamily::Medium,
                               tab_label_points);
    if (font == nullptr)
        font = ImGui::GetFont();
    const ImVec2 text_size =
        font->CalcTextSizeA(tab_label_points, FLT_MAX, 0, text.data(), text.data() + text.size());
    const ImVec2 pos = window->DC.CursorPos;
    // A label 40 points wide gives a tab 62 wide, and the centring below leaves 11 points on each
    // side.
    const ImRect rect(pos, ImVec2(pos.x + text_size.x + tab_padding, pos.y + tab_height));
    const std::optional<ClickableItem> item = add_clickable_item(id, rect);
    if (!item)
        return false;
    const auto [pressed, hovered, held] = *item;

    WidgetNode node;
    node.id = id;
    node.role = "Button";  // a button carrying its selected state
    node.disabled = item_disabled();
    node.clickable = node.focusable = true;
    node.selected = selected;
    node.label = std::string(text);
    // Kept because the node is moved away in the next statement.
    const bool disabled = node.disabled;
    record_last_item(std::move(node), ImGui::IsItemFocused());

    const theme::Palette palette = theme::palette();
    // `held` counts as hovering, so the highlight stays while the button is held and the pointer
    // has slid off.
    const theme::Interaction f = theme::interaction_animation(id, hovered || held, held);
    const ButtonLook look = button_look(
        palette, selected ? ButtonKind::SelectedTab : ButtonKind::Tab, f.hover, f.press);
    ImDrawList* painter = window->DrawList;
    if (look.fill) {
        painter->AddRectFilled(ImVec2(rect.Min.x + 2, rect.Min.y + 9),
                               ImVec2(rect.Max.x - 2, rect.Max.y - 9), tab_painted(*look.fill), 6);
    }
    painter->AddText(font, tab_label_points,
                     ImVec2((rect.Min.x + rect.Max.x - text_size.x) / 2,
                            (rect.Min.y + rect.Max.y - text_size.y) / 2 + f.press),
                     tab_painted(look.label), text.data(), text.data() + text.size());
    if (selected) {
        painter->AddRectFilled(ImVec2(rect.Min.x + 10, rect.Max.y - 2),
                               ImVec2(rect.Max.x - 10, rect.Max.y), tab_painted(palette.accent), 1,
                               ImDrawFlags_RoundCornersTop);
    }
    if (hovered)
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return pressed || (driver_clicked(id) && !disabled);
}

}  // namespace folionix::ui::widgets
