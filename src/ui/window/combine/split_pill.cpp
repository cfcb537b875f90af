/*
 * Draws one rounded pill made of two separately clickable halves: an icon with a label, and a
 * chevron. `split_pill` lays out both rectangles and paints the shared background, then `add_half`
 * registers each half and returns its click and animation state. That state drives the tint and
 * the small downward shift of the half's content. A draw list paints in call order, so background,
 * tints, divider and content must keep this sequence.
 */
#include "ui/window/combine/split_pill.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>
#include <string>

#include "ui/frame/colour_mix.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::combine {

namespace {

constexpr float kHeight = 30;
// Half of the height, which makes the pill's ends full semicircles.
constexpr float kRadius = 15;
constexpr float kChevronWidth = 28;

// Draw list calls take colours as given, so the style's global alpha is applied here by hand: a
// colour of alpha 0.8 under a style alpha of 0.5 is painted at 0.4. The colour is converted from
// premultiplied to straight first.
ImU32 painted(theme::Color premultiplied) {
    ImVec4 c = ImGui::ColorConvertU32ToFloat4(theme::packed(frame::straight(premultiplied)));
    c.w *= ImGui::GetStyle().Alpha;
    return ImGui::ColorConvertFloat4ToU32(c);
}

// What one half reports back to the painting code; `clicked` stays false when no item was added.
struct Half {
    bool clicked = false;
    theme::Interaction look;
};

// Registers one half as a button over `rect` and paints nothing of the pill itself. The id is
// hashed with the window's id stack, so two pills in the same id scope need a pushed id each, or
// their halves would collide.
Half add_half(std::string_view id_text, std::string_view label, const ImRect& rect) {
    Half half;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = window->GetID(id_text.data(), id_text.data() + id_text.size());
    const std::optional<widgets::ClickableItem> item = widgets::add_clickable_item(id, rect);
    if (!item)
        return half;
    const auto [pressed, hovered, held] = *item;
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = std::string(label);
    node.disabled = widgets::item_disabled();
    node.clickable = node.focusable = true;
    // Copied out because the node is moved away on the next line and the flag is still needed for
    // the click.
    const bool disabled = node.disabled;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    // Counting `held` as hover keeps the hover tint while a press is dragged off the half.
    half.look = theme::interaction_animation(id, hovered || held, held);
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // A string view need not end in a null character, so it is copied to get a C string.
        widgets::tooltip(std::string(label).c_str());
    }
    // A driver's click arrives apart from the mouse and keyboard result, so the disabled state is
    // checked for it here.
    half.clicked = pressed || (widgets::driver_clicked(id) && !disabled);
    return half;
}

// The hover then press tint over one half, its outer corners rounded.
void tint(ImDrawList& painter, const theme::Palette& palette, const ImRect& rect,
          const theme::Interaction& look, ImDrawFlags corners) {
    const theme::Color hover = frame::fade(palette.hover_bg, look.hover);
    const theme::Color shown = frame::mix(hover, palette.pressed_bg, look.press);
    // A half at rest has a fully transparent tint, so nothing is added to the draw list.
    if (shown.a == 0)
        return;
    // The border covers the outermost point of the pill; an inset of 1.2 keeps the tint from
    // painting over it.
    painter.AddRectFilled(ImVec2(rect.Min.x + 1.2f, rect.Min.y + 1.2f),
                          ImVec2(rect.Max.x - 1.2f, rect.Max.y - 1.2f), painted(shown), kRadius,
                          corners);
}

}  // namespace

SplitPillClicks split_pill(std::string_view icon, std::string_view label,
                           std::string_view more_label) {
    ImFont* font = theme::font(theme::FontFamily::Medium, widgets::pill_label_points);
    // Measured with the font and size the label is later drawn in, not ImGui's current font, so
    // the main half fits its text.
    const float label_width =
        font->CalcTextSizeA(widgets::pill_label_points, FLT_MAX, 0, label.data(),
                            label.data() + label.size())
            .x;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImRect main(at, ImVec2(at.x + label_width + widgets::pill_icon_padding, at.y + kHeight));
    // Starts exactly where the main half ends, so no gap between them swallows clicks.
    const ImRect more(ImVec2(main.Max.x, at.y), ImVec2(main.Max.x + kChevronWidth, at.y + kHeight));
    const theme::Palette palette = theme::palette();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // The pill goes under both halves; each half's tint and content follow its own item.
    painter.AddRectFilled(main.Min, more.Max, painted(palette.popup_bg), kRadius);
    painter.AddRect(ImVec2(main.Min.x + 0.5f, main.Min.y + 0.5f),
                    ImVec2(more.Max.x - 0.5f, more.Max.y - 0.5f), painted(palette.border),
                    kRadius - 0.5f, 0, 1);

    SplitPillClicks clicks;
    const Half left = add_half("split-pill", label, main);
    // Zero spacing keeps the layout on the same row, in line with the touching rectangles.
    ImGui::SameLine(0, 0);
    const Half right = add_half("split-pill-more", more_label, more);
    tint(painter, palette, main, left.look, ImDrawFlags_RoundCornersLeft);
    tint(painter, palette, more, right.look, ImDrawFlags_RoundCornersRight);
    // The divider runs from 7 to 23 of the 30 points of height, and comes after the tints so that
    // they don't cover it.
    painter.AddLine(ImVec2(main.Max.x, at.y + 7), ImVec2(main.Max.x, at.y + kHeight - 7),
                    painted(palette.text_secondary), 1);

    const ImU32 ink = painted(palette.text);
    // The press amount is added to y, so at a press of 1 the icon and label sit one point lower.
    // The chevron follows its own half's press, so only the pressed side moves.
    const ImVec2 icon_at(main.Min.x + widgets::pill_icon_left, main.Min.y + 7 + left.look.press);
    icons::paint_icon(painter, icon_at,
                      ImVec2(icon_at.x + widgets::pill_icon_side, icon_at.y + widgets::pill_icon_side),
                      icon, 15, ink);
    const float text_top = main.Min.y + (kHeight - ImGui::GetFontSize()) / 2 + left.look.press;
    painter.AddText(font, widgets::pill_label_points,
                    ImVec2(main.Min.x + widgets::pill_icon_label_left, text_top), ink,
                    label.data(), label.data() + label.size());
    const ImVec2 centre((more.Min.x + more.Max.x) / 2,
                        (more.Min.y + more.Max.y) / 2 + right.look.press);
    icons::paint_icon(painter, ImVec2(centre.x - 7, centre.y - 7), ImVec2(centre.x + 7, centre.y + 7),
                      "chevron-down", 13, ink);
    clicks.main = left.clicked;
    clicks.more = right.clicked;
    return clicks;
}

}  // namespace folionix::ui::combine
