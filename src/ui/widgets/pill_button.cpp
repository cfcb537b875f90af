/*
 * Lays out, records and paints a pill-shaped button. Both public buttons run through one routine,
 * which places the item, reports it to the automation tree and then, unless it was clipped,
 * fetches the animation factors and paints fill, border and label. The icon variant differs in its
 * measures and hands back where and in what colour the caller should paint. The width query uses
 * the same font and padding as the plain pill, so a layout can reserve its space beforehand.
 */
#include "ui/widgets/pill_button.hpp"

#include <cfloat>
#include <string>
#include <utility>

#include <imgui_internal.h>

#include "ui/frame/colour_mix.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/button_look.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/item_record.hpp"

namespace folionix::ui::widgets {

namespace {

// A palette colour as painted, faded with the area when it is disabled.
ImU32 painted(theme::Color premultiplied) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(theme::packed(frame::straight(premultiplied)));
    // Draw list calls take colours as they are, so the style's alpha has to be multiplied in here
    // for the pill to fade with its surroundings.
    c.w *= ImGui::GetStyle().Alpha;
    return ImGui::ColorConvertFloat4ToU32(c);
}

// Without the medium face the current ImGui font stands in. The pill's size is passed separately
// to measuring and drawing, so the label keeps its 12.5 points.
ImFont& label_font() {
    ImFont* font = theme::font(theme::FontFamily::Medium, pill_label_points);
    return font != nullptr ? *font : *ImGui::GetFont();
}

PillButton pill(std::string_view id_text, std::string_view text, bool primary, bool with_icon) {
    PillButton out;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = window->GetID(id_text.data(), id_text.data() + id_text.size());
    ImFont& font = label_font();
    const ImVec2 text_size =
        font.CalcTextSizeA(pill_label_points, FLT_MAX, 0, text.data(), text.data() + text.size());
    const float height = with_icon ? pill_icon_height : pill_height;
    const ImVec2 pos = window->DC.CursorPos;
    // A label 40 points wide gives a plain pill of 66 by 28 points, or 86 by 30 with an icon.
    const ImRect rect(pos,
                      ImVec2(pos.x + text_size.x + (with_icon ? pill_icon_padding : pill_padding),
                             pos.y + height));
    const std::optional<ClickableItem> item = add_clickable_item(id, rect);
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.disabled = item_disabled();
    node.clickable = node.focusable = true;
    node.label = std::string(text);
    // Copied out because the node is moved away below, while the click tests still need the flag.
    const bool disabled = node.disabled;
    // Scrolled out of its panel's view it is still there, as a row of a list is: listed, and
    // clicked by a driver, though nothing is painted.
    record_last_item(std::move(node), item && ImGui::IsItemFocused());
    // A clipped pill returns with `shown` false and its icon position and ink at their defaults,
    // so the caller must not paint an icon then.
    if (!item) {
        out.clicked = driver_clicked(id) && !disabled;
        return out;
    }
    const auto [pressed, hovered, held] = *item;

    // Holding counts as hovering, so the hover blend stays in while the button is held even if the
    // pointer has left it.
    const theme::Interaction f = theme::interaction_animation(id, hovered || held, held);
    const ButtonLook look = button_look(
        theme::palette(), primary ? ButtonKind::Primary : ButtonKind::Secondary, f.hover, f.press);
    ImDrawList* painter = window->DrawList;
    // Half the height makes the ends semicircles: 14 points for the plain pill, 15 with an icon.
    const float radius = height / 2;
    if (look.fill) {
        painter->AddRectFilled(rect.Min, rect.Max, painted(*look.fill), radius);
    }
    if (look.border) {
        // One point drawn inside the rectangle.
        painter->AddRect(ImVec2(rect.Min.x + 0.5f, rect.Min.y + 0.5f),
                         ImVec2(rect.Max.x - 0.5f, rect.Max.y - 0.5f), painted(*look.border),
                         radius - 0.5f, 0, 1);
    }
    const ImU32 ink = painted(look.label);
    // The label is centred and then lowered by the press factor. With the top at 100, height 28
    // and text 12 high it starts at 108, or 109 when fully pressed.
    const float label_top = (rect.Min.y + rect.Max.y - text_size.y) / 2 + f.press;
    const float label_left =
        with_icon ? rect.Min.x + pill_icon_label_left : (rect.Min.x + rect.Max.x - text_size.x) / 2;
    painter->AddText(&font, pill_label_points, ImVec2(label_left, label_top), ink, text.data(),
                     text.data() + text.size());
    if (hovered)
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);

    out.clicked = (driver_clicked(id) && !disabled) || pressed;
    out.shown = true;
    // The 7 centres the 16-point icon in the 30-point height, and the press factor sinks it with
    // the label.
    out.icon_at = ImVec2(rect.Min.x + pill_icon_left, rect.Min.y + 7 + f.press);
    out.ink = ink;
    return out;
}

}  // namespace

float pill_width(std::string_view text) {
    return text_width(text, label_font(), pill_label_points) + pill_padding;
}

bool pill_button(std::string_view id_text, std::string_view text, bool primary) {
    return pill(id_text, text, primary, false).clicked;
}

PillButton pill_with_icon_room(std::string_view id_text, std::string_view text, bool primary) {
    return pill(id_text, text, primary, true);
}

}  // namespace folionix::ui::widgets
