/*
 * Builds a square icon button directly on ImGui's item calls, with hover fill, delayed tooltip and
 * an automation record. icon_button handles one button from layout to click result, and
 * gated_icon_button runs it behind an enabled flag with a translated tooltip. Focus requests and
 * clicks from automation are looked up by the same id the item is registered under.
 */
#include "ui/window/icon_button.hpp"

#include <string>
#include <utility>

#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/window/icon_textures.hpp"

namespace folionix::ui::icons {

namespace {

// The picture fills most of the square, leaving room for the hover fill around it.
constexpr float icon_share = 0.6f;

}  // namespace

bool icon_button(std::string_view id_text, std::string_view icon, float size,
                 std::string_view tooltip) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = window->GetID(id_text.data(), id_text.data() + id_text.size());
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect rect(pos, ImVec2(pos.x + size, pos.y + size));
    // SetKeyboardFocusHere acts on the next item submitted, so this must come before ItemAdd.
    if (widgets::driver_focus_asked(id)) {
        ImGui::SetKeyboardFocusHere();
    }
    ImGui::ItemSize(rect);
    // A clipped button has taken its space but is neither drawn nor recorded, and reports no
    // click.
    if (!ImGui::ItemAdd(rect, id)) {
        return false;
    }
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);

    const theme::Palette colours = theme::palette();
    ImDrawList* painter = window->DrawList;
    if (held || hovered) {
        const theme::Color fill = held ? colours.pressed_bg : colours.hover_bg;
        painter->AddRectFilled(rect.Min, rect.Max, theme::packed(fill), size / 4);
    }
    // Through the style, so a disabled gate greys the picture like the toolkit's own widgets.
    const ImU32 tint =
        ImGui::GetColorU32(ImGui::ColorConvertU32ToFloat4(theme::packed(colours.text)));
    // A 22 point button gets a picture of 13.2 points, inset by 4.4 on each side.
    const float side = size * icon_share;
    const float inset = (size - side) / 2;
    draw_icon(*painter, icon, ImVec2(rect.Min.x + inset, rect.Min.y + inset), side, tint);
    if (hovered && GImGui->HoveredIdTimer >= theme::tooltip_delay_seconds) {
        // The length is passed explicitly because a string_view need not end in a null byte.
        ImGui::SetTooltip("%.*s", static_cast<int>(tooltip.size()), tooltip.data());
    }

    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.disabled = widgets::item_disabled();
    node.clickable = node.focusable = true;
    node.label = std::string(tooltip);
    // Copied out because the node is moved into the record on the next line and is still needed
    // for the result.
    const bool disabled = node.disabled;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    return !disabled && (widgets::driver_clicked(id) || pressed);
}

}  // namespace folionix::ui::icons

namespace folionix::ui::widgets {

// Stays false when `gated` does not run the button. The tooltip doubles as the id, so two of these
// with the same tooltip in one id scope would clash.
bool gated_icon_button(bool enabled, std::string_view icon, float size, std::string_view tooltip) {
    bool clicked = false;
    gated(enabled, [&] { clicked = icons::icon_button(tooltip, icon, size, i18n::tr(tooltip)); });
    return clicked;
}

}  // namespace folionix::ui::widgets
