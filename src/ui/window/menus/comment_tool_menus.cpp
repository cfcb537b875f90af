/*
 * Draws the rows of the tool drop-downs and runs the command of the row that was clicked. Both
 * menus build their rows with one custom-drawn row function, which does its own layout, hit
 * testing, painting and recording, and then pass the command to the guarded runner and close the
 * popup. The check mark is worked out afresh on each draw from the state passed in, so the menus
 * keep no selection of their own.
 */
#include "ui/window/menus/comment_tool_menus.hpp"

#include <string>

#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/menus/tool_menu_rules.hpp"
#include "ui/menus/tool_strip.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/menus/saved_signature_menu.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::canvas {

namespace tm = tool_menus;

// The row is built from the toolkit's internal calls in a fixed order: reserve the space, register
// the item, handle the mouse, paint, then record. The icon colour is used for the label as well.
bool tool_menu_row(std::string_view icon, std::string_view label, bool active, ImU32 icon_colour,
                   ImU32 check_colour) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const std::string id_text = std::string(icon) + "/" + std::string(label);
    const ImGuiID id = window->GetID(id_text.c_str());
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect rect(pos, ImVec2(pos.x + tm::row_width, pos.y + tm::row_height));
    ImGui::ItemSize(rect);
    // A clipped row stops here. Its space was already reserved by the call above, so the rows
    // after it keep their places and scrolling stays correct.
    if (!ImGui::ItemAdd(rect, id)) return false;
    ImGui::KeepAliveID(id);
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const theme::Interaction f = theme::interaction_animation(id, hovered, held);

    ImDrawList& painter = *window->DrawList;
    // The background is painted first so that the icon, label and check mark lie on top. It keeps
    // the full rectangle and does not sink with them.
    widgets::menu_row_background(painter, f.hover, f.press, rect.Min, rect.Max, tm::row_radius,
                                 active);
    // Everything in the row sinks by up to one point while it is pressed.
    const float sink = f.press;
    const ImVec2 icon_min(rect.Min.x + tm::icon_left, rect.Min.y + tm::icon_top + sink);
    icons::paint_icon(painter, icon_min, ImVec2(icon_min.x + tm::icon_side, icon_min.y + tm::icon_side),
                      icon, tm::icon_side, icon_colour);
    // Without a loaded font the label is skipped, but the row still shows its icon and can be
    // clicked.
    if (ImFont* font = theme::font(theme::FontFamily::Proportional, 13)) {
        widgets::elided_label_at(painter, rect.Min.x + tm::label_left,
                                    (rect.Min.y + rect.Max.y) / 2 + sink, label, *font, icon_colour,
                                    tm::label_room(tm::row_width, active));
    }
    if (active) {
        const ImVec2 check_min(rect.Max.x - tm::check_from_right, rect.Min.y + tm::check_top + sink);
        icons::paint_icon(painter, check_min,
                          ImVec2(check_min.x + tm::check_side, check_min.y + tm::check_side),
                          "check", tm::check_side, check_colour);
    }
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.clickable = node.focusable = true;
    node.label = std::string(label);
    node.selected = active;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    // A click reported by the driver for this id counts the same as a mouse press.
    return pressed || widgets::driver_clicked(id);
}

void comment_tool_menu(std::uint8_t group, AppCore& app, ImU32 icon_colour, ImU32 check_colour) {
    const auto tools = tool_strip::comment_tools();
    // The sub value is compared with a row's kind only while a comment tool is active, so an equal
    // number held for another kind of tool checks no row here.
    const bool comment_active = app.quick_tool.kind == settings::QuickTool::Kind::Comment;
    // Each group member is an index into the tool table and also the value the active tool's sub
    // is compared with, so table order and stored kinds must agree.
    for (const std::uint8_t kind : tool_strip::group_members(group)) {
        const tool_strip::CommentTool& tool = tools[kind];
        const bool active = comment_active && app.quick_tool.sub == kind;
        if (tool_menu_row(tool.icon, i18n::tr(tool.label), active, icon_colour, check_colour)) {
            commands::run_guarded(app.whole(), tool.command);
            ImGui::CloseCurrentPopup();
        }
    }
}

void fill_sign_tool_menu(std::optional<std::uint8_t> active_tool, AppCore& app,
                         fill_sign::EditorTextures& textures) {
    const theme::Palette palette = theme::palette();
    const ImU32 text = theme::packed(palette.text);
    const ImU32 check = theme::packed(palette.accent);
    for (const tm::FillSignRow& row : tm::fill_sign_rows()) {
        if (tool_menu_row(row.icon, i18n::tr(row.label), active_tool == row.tool, text, check)) {
            commands::run_guarded(app.whole(), row.command);
            ImGui::CloseCurrentPopup();
        }
    }
    ImGui::Separator();
    // The saved-signature part draws its own entries and hands back a command only when there is
    // something to run; the popup then closes as it does for the marks.
    if (const auto command = fill_sign::saved_signature_menu(app.settings, textures)) {
        commands::run_guarded(app.whole(), *command);
        ImGui::CloseCurrentPopup();
    }
}

}  // namespace folionix::ui::canvas

namespace folionix::ui::widgets {

void menu_row_background(ImDrawList& painter, float hover, float press, ImVec2 min, ImVec2 max,
                         float radius, bool selected) {
    // The palette rule settles hover, press and selection together, so callers pass the raw
    // factors and do not blend colours themselves.
    const canvas::Rgba fill = tool_menus::row_background(theme::palette(), hover, press, selected);
    // Fully transparent: nothing to paint (a row at rest).
    if (fill.a != 0) painter.AddRectFilled(min, max, canvas::im_colour(fill), radius);
}

}  // namespace folionix::ui::widgets
