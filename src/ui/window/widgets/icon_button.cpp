/*
 * Draws the square icon buttons and reports their clicks. icon_button runs one widget from layout
 * through pointer handling, painting and the tooltip to the automation record, and paint_icon
 * places its picture on the pixel grid before handing it to draw_icon. The gated and pager buttons
 * wrap icon_button in an enabled group, while icon_image_button repeats the same sequence with the
 * toolkit's own framed look. In both, the keyboard focus request has to come before the item is
 * added, and the record after it.
 */
#include "ui/window/widgets/icon_button.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/frame/title_row_rules.hpp"
#include "ui/theme/motion.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/window/widgets/icon_textures.hpp"

namespace folionix::ui::icons {

namespace {

ImU32 packed_straight(theme::Color premultiplied) {
    return theme::packed(frame::straight(premultiplied));
}

}  // namespace

void paint_icon(ImDrawList& painter, ImVec2 rect_min, ImVec2 rect_max, std::string_view name,
                float side, ImU32 tint) {
    // A display scale below 1, such as an unset 0, counts as 1.
    const float scale = std::max(ImGui::GetIO().DisplayFramebufferScale.x, 1.0f);
    const frame::SnappedSquare q = frame::snap_icon_square(
        (rect_min.x + rect_max.x) / 2, (rect_min.y + rect_max.y) / 2, side, scale);
    // A square that snaps to no pixels at all has nothing to draw.
    if (q.pixels_wide == 0) return;
    draw_icon(painter, name, ImVec2(q.min_x, q.min_y), q.max_x - q.min_x, tint);
}

bool icon_button(std::string_view id_text, std::string_view icon, float size,
                 std::string_view tooltip, bool selected, std::string_view accessible_name,
                 IconButtonLook look) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // The id is hashed from a pointer range because a string_view need not end in a null.
    const ImGuiID id = window->GetID(id_text.data(), id_text.data() + id_text.size());
    const bool valid = frame::valid_icon_button_side(size);
    // An unusable size becomes 0 here, so a NaN or a huge number never reaches the layout.
    const float side = valid ? size : 0;
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect rect(pos, ImVec2(pos.x + side, pos.y + side));
    // The request applies to the next item submitted, which is this button.
    if (valid && widgets::driver_focus_asked(id)) ImGui::SetKeyboardFocusHere();
    ImGui::ItemSize(rect);
    // A button that is clipped away leaves here, before it is recorded, so it reports no driver
    // click either.
    if (!ImGui::ItemAdd(rect, id)) return false;
    ImGui::KeepAliveID(id);

    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = std::string(!accessible_name.empty() ? accessible_name
                             : tooltip.empty()         ? icon
                                                       : tooltip);
    if (selected) node.selected = true;
    // The invalid button is still recorded, as disabled, so automation can see that it exists.
    if (!valid) {
        node.disabled = true;
        widgets::record_last_item(std::move(node), false);
        return false;
    }
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
    const theme::Interaction f = theme::interaction_animation(id, hovered, held);

    const theme::Palette colours = theme::palette();
    ImDrawList* painter = window->DrawList;
    // Only a negative radius means the palette's; 0 is a real choice and gives square corners.
    const float radius = look.radius >= 0 ? look.radius : colours.radius;
    theme::Color fill;
    // These are the same blends as in hover_background_fill, so a change to one should be matched
    // in the other if tiles and buttons are to look alike.
    if (selected) {
        const theme::Color tone = frame::mix(colours.selection_bg, colours.accent, 0.16f);
        fill = frame::mix(frame::mix(colours.selection_bg, tone, f.hover), colours.accent_soft,
                          f.press);
    } else {
        fill = frame::mix(frame::fade(colours.hover_bg, f.hover), colours.pressed_bg, f.press);
    }
    if (fill.a > 0) painter->AddRectFilled(rect.Min, rect.Max, packed_straight(fill), radius);
    if (selected) {
        // Inset by half a point so that the outline stays within the filled square.
        painter->AddRect(ImVec2(rect.Min.x + 0.5f, rect.Min.y + 0.5f),
                         ImVec2(rect.Max.x - 0.5f, rect.Max.y - 0.5f),
                         packed_straight(frame::scaled(colours.accent, 0.45f)), radius, 0, 1);
    }
    // The ring follows the toolkit's keyboard highlight, so focus gained by a mouse click alone
    // doesn't show it.
    const bool focused = ImGui::IsItemFocused() && GImGui->NavDisableHighlight == false;
    // The ring lies 2 points inside each edge, so it needs a side above 4. On a very small button
    // its thickness is limited to half of what is left: a side of 5 leaves 1 point and gives a
    // 0.5-point line.
    if (focused && side > 4 && colours.accent.a > 0) {
        const float inset_half = (side - 4) / 2;
        painter->AddRect(ImVec2(rect.Min.x + 2, rect.Min.y + 2),
                         ImVec2(rect.Max.x - 2, rect.Max.y - 2), theme::packed(colours.accent),
                         radius, 0, std::min(1.0f, inset_half));
    }
    // Through the style, so a disabled gate greys the picture like the toolkit's own widgets.
    const theme::Color tint_colour = selected ? colours.accent_text : colours.icon;
    const ImU32 tint =
        ImGui::GetColorU32(ImGui::ColorConvertU32ToFloat4(theme::packed(tint_colour)));
    const float icon_side =
        look.icon_side > 0 ? look.icon_side : frame::icon_side_in_button(side, f.press);
    // The whole box moves down by the press factor, so the icon sinks while the fill and the
    // outlines stay put.
    paint_icon(*painter, ImVec2(rect.Min.x, rect.Min.y + f.press),
               ImVec2(rect.Max.x, rect.Max.y + f.press), icon, icon_side, tint);
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    // The rest is timed per button: a row it sits on takes the hover back each frame (overlap),
    // which restarts the toolkit's shared hover timer, and the tip would never show.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    // Seeding the hash with the button's id gives each button its own slot in the window's
    // storage.
    const ImGuiID since_key = ImHashStr("##hover-since", 0, id);
    const double now = ImGui::GetTime();
    // A stored -1 means "not hovered". The time is written only in the first hovered frame, so the
    // rest is counted from there: entered at 10.0 and still hovered at 10.3, the pointer has
    // rested 0.3 seconds. Leaving resets it, and the next visit starts from nothing.
    if (!hovered)
        storage->SetFloat(since_key, -1);
    else if (storage->GetFloat(since_key, -1) < 0)
        storage->SetFloat(since_key, static_cast<float>(now));
    const bool rested =
        hovered && now - storage->GetFloat(since_key, -1) >= theme::tooltip_delay_seconds;
    if (rested && !tooltip.empty()) {
        widgets::tooltip(tooltip);
    }

    node.disabled = widgets::item_disabled();
    node.clickable = node.focusable = true;
    const bool disabled = node.disabled;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    // A driver's click arrives apart from ButtonBehavior, so the disabled state is checked for
    // both kinds.
    return !disabled && (widgets::driver_clicked(id) || pressed);
}

}  // namespace folionix::ui::icons

namespace folionix::ui::widgets {

bool gated_icon_button(bool enabled, std::string_view icon, float size, std::string_view tooltip) {
    bool clicked = false;
    // The untranslated tooltip serves as the id and its translation as the text shown.
    enabled_group(enabled, [&] { clicked = icons::icon_button(tooltip, icon, size, i18n::tr(tooltip)); });
    return clicked;
}

bool previous_page_button(bool enabled) {
    return gated_icon_button(enabled, "chevron-left", 30, "Previous page");
}

bool next_page_button(bool enabled) {
    return gated_icon_button(enabled, "chevron-right", 30, "Next page");
}

bool icon_image_button(bool enabled, std::string_view icon, std::string_view label) {
    bool clicked = false;
    enabled_group(enabled, [&] {
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        // Joining the icon and the label keeps two buttons with the same icon apart. The label is
        // already translated, so this id changes with the language.
        const std::string key = std::string(icon) + "|" + std::string(label);
        const ImGuiID id = window->GetID(key.c_str());
        const ImVec2 pad = ImGui::GetStyle().FramePadding;
        const ImVec2 pos = window->DC.CursorPos;
        // Both sides use the vertical padding, which keeps the button square: a padding of 3 gives
        // 18 + 6 = 24 points.
        const ImRect rect(pos, ImVec2(pos.x + icon_image_side + 2 * pad.y,
                                      pos.y + icon_image_side + 2 * pad.y));
        if (driver_focus_asked(id)) ImGui::SetKeyboardFocusHere();
        // The padding is also passed as the baseline offset, so text beside the button lines up
        // with it as with a framed widget.
        ImGui::ItemSize(rect, pad.y);
        // This leaves only the lambda; the outer function then returns false, because clicked was
        // never set.
        if (!ImGui::ItemAdd(rect, id)) return;
        bool hovered = false;
        bool held = false;
        const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
        // Held is tested first, since a button being pressed is normally hovered as well.
        const ImU32 frame = ImGui::GetColorU32(held      ? ImGuiCol_ButtonActive
                                               : hovered ? ImGuiCol_ButtonHovered
                                                         : ImGuiCol_Button);
        ImGui::RenderNavHighlight(rect, id);
        ImGui::RenderFrame(rect.Min, rect.Max, frame, true, ImGui::GetStyle().FrameRounding);
        // Tinted through the style, so a disabled scope greys the picture as it greys text.
        const ImU32 tint = ImGui::GetColorU32(
            ImGui::ColorConvertU32ToFloat4(theme::packed(theme::palette().text)));
        icons::paint_icon(*window->DrawList, rect.Min, rect.Max, icon, icon_image_side, tint);
        // Unlike icon_button, this asks for the tooltip from the first hovered frame and keeps no
        // rest time of its own.
        if (hovered && !label.empty())
            tooltip(label);
        WidgetNode node;
        node.id = id;
        node.role = "Button";
        node.label = std::string(label.empty() ? icon : label);
        node.disabled = item_disabled();
        node.clickable = node.focusable = true;
        const bool disabled = node.disabled;
        record_last_item(std::move(node), ImGui::IsItemFocused());
        clicked = !disabled && (driver_clicked(id) || pressed);
    });
    return clicked;
}

}  // namespace folionix::ui::widgets
