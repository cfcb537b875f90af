/*
 * Draws the body of the tools panel, the rows of a tool group and the menus that some rows open.
 * tools_panel_body picks the view each frame from the application's state; for an ordinary group
 * it goes through tool_options_panel, which calls back into tool_list here. Rows and menu entries
 * run nothing: they write a command id into an optional that the caller owns, and the caller acts
 * on it after drawing. tool_row handles layout, input and the automation record by hand, so the
 * order of its ImGui calls matters.
 */
#include "ui/window/menus/tool_list_view.hpp"

#include <algorithm>
#include <cfloat>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/commands/command_registry.hpp"
#include "engine/commands/tools_catalogue.hpp"
#include "i18n/interface_labels.hpp"
#include "i18n/lookup.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/menus/tool_list.hpp"
#include "ui/menus/tool_menu_rules.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/section_heading.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/dialogs/fields/field_rows.hpp"
#include "ui/window/menus/all_tools_list.hpp"
#include "ui/window/menus/organize_panel.hpp"
#include "ui/window/widgets/popup_toggle.hpp"
#include "ui/window/menus/saved_signature_menu.hpp"
#include "ui/window/menus/tool_options_panel.hpp"
#include "ui/window/menus/tool_panel_header.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::menus {

namespace {

namespace tl = ui::tool_list;

constexpr float tool_command_menu_width = 180;

ImU32 straight_colour(theme::Color c) { return theme::packed(frame::straight(c)); }

// Falls back to ImGui's current font when the theme returns none, so callers can hold a reference
// without checking it.
ImFont& font_or_default(theme::FontFamily family, float points) {
    ImFont* f = theme::font(family, points);
    return f != nullptr ? *f : *ImGui::GetFont();
}

// Whether the shown document refuses a tool's registered command (not when the registry doesn't
// know the command, which the catalogue answers itself).
bool refused_here(const AppCore& app, std::string_view command) {
    const engine::CommandSpec* spec = engine::find_command(command);
    return spec != nullptr && !commands::is_enabled(app.whole(), *spec);
}

// One 34-point row; true when clicked (pointer or keyboard).
bool tool_row(const AppCore& app, const engine::ToolGroup& group, const engine::ToolEntry& entry,
              std::optional<std::string_view>& chosen) {
    const theme::Palette palette = theme::palette();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Command and label together make the key, so two rows that run the same command under
    // different labels get different IDs. The row's menu derives its own ID from this key too.
    const std::string key = std::string(entry.command) + "|" + std::string(entry.label);
    const ImGuiID id = window->GetID(key.c_str());
    const ImVec2 pos = window->DC.CursorPos;
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const ImRect rect(pos, ImVec2(pos.x + width, pos.y + tl::row_height));
    // ImGui gives the focus to the next item submitted, so the request has to come before ItemAdd.
    if (widgets::driver_focus_asked(id)) ImGui::SetKeyboardFocusHere();
    // The space is claimed before the visibility test. A row scrolled out of view therefore still
    // counts towards the list's height, although it returns before it is painted or recorded.
    ImGui::ItemSize(rect);
    if (!ImGui::ItemAdd(rect, id)) return false;
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
    // A held row counts as hovered, so its highlight doesn't fade when the pointer is dragged off
    // it with the button down.
    const theme::Interaction f = theme::interaction_animation(id, hovered || held, held);
    // Added to the icon, label and pill positions, so the contents sink while the row is pressed;
    // the background and the clickable area stay put.
    const float p = f.press;
    ImDrawList& painter = *window->DrawList;

    const theme::Color fill = tl::row_fill(palette, f.hover, f.press);
    if (fill.a > 0) painter.AddRectFilled(rect.Min, rect.Max, straight_colour(fill), tl::row_radius);

    // Only a tool the catalogue calls available is checked against the document; any other status
    // keeps its own look and pill.
    const engine::ToolStatus status = engine::tools_catalogue::status_of(entry);
    const bool refused =
        status.kind == engine::ToolStatus::Kind::Available && refused_here(app, entry.command);
    const tl::EntryLook look =
        refused ? tl::unavailable_look(palette) : tl::entry_look(status, group.accent, palette);
    const ImVec2 icon_min(rect.Min.x + 6, rect.Min.y + 8 + p);
    icons::paint_icon(painter, icon_min, ImVec2(icon_min.x + tl::icon_box, icon_min.y + tl::icon_box),
                      entry.icon, tl::icon_side, theme::packed(look.icon));

    const float cy = (rect.Min.y + rect.Max.y) / 2 + p;
    const std::string pill_text(i18n::tr(look.pill));
    ImFont& pill_font = font_or_default(theme::FontFamily::Semibold, tl::pill_font);
    const float pill_right = rect.Max.x - tl::pill_right;
    // The pill never reaches over the icon: in a narrow row its text is cut instead.
    const float pill_room =
        std::max(pill_right - (rect.Min.x + tl::label_left) - tl::pill_padding, 1.0f);
    // Only the text is capped, and the padding is added afterwards. With room for 40, a text
    // measuring 55 gets 40, and the pill is 40 plus the padding.
    const float pill_width = std::min(
        widgets::text_width(pill_text, pill_font, tl::pill_font), pill_room);
    // When the text is capped at a room above the minimum of 1, this comes out exactly at the
    // label's left edge.
    const float pill_left = pill_right - (pill_width + tl::pill_padding);
    const std::string label(i18n::tr(entry.label));
    widgets::paint_text(painter, label, font_or_default(theme::FontFamily::Proportional, 13),
                        theme::packed(look.label), rect.Min.x + tl::label_left, cy,
                        tl::label_room(rect.Min.x, pill_left));
    painter.AddRectFilled(ImVec2(pill_left, cy - tl::pill_height / 2),
                          ImVec2(pill_right, cy + tl::pill_height / 2),
                          straight_colour(look.pill_fill), tl::pill_radius);
    widgets::paint_text(painter, pill_text, pill_font, tl::pill_font, theme::packed(look.pill_text),
                        pill_left + tl::pill_padding / 2, cy, pill_width);
    // A refused tool says why when it is clicked (on the status line), not in its hover text.
    const std::string tip = tl::row_tooltip(label, entry.command);
    // The hand appears at once, but the tooltip waits until the same item has been hovered for the
    // theme's delay.
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        if (GImGui->HoveredIdTimer >= theme::tooltip_delay_seconds) widgets::tooltip(tip);
    }

    // Recorded while the row is still ImGui's last item; an open menu further down submits items
    // of its own.
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = label;
    // The pill as shown ("Ready", a milestone, "AI") and the command the row runs.
    node.value = pill_text;
    node.description = tip;
    node.clickable = node.focusable = true;
    node.disabled = widgets::item_disabled();
    const bool disabled = node.disabled;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    // A click comes from ImGui or from the automation driver. A refused tool still reports it,
    // because `disabled` reflects only the disabled state around the row.
    const bool clicked = !disabled && (widgets::driver_clicked(id) || pressed);

    if (entry.related.empty()) return clicked;
    // A small arrow pointing down, 7 wide and centred 10 left of the pill, marks a row that opens
    // a menu.
    const float m = pill_left - 10;
    painter.AddTriangleFilled(ImVec2(m - 3.5f, cy - 2), ImVec2(m + 3.5f, cy - 2),
                              ImVec2(m, cy + 2.5f), theme::packed(look.label));
    const ImGuiID popup = window->GetID((key + "|menu").c_str());
    // Has to come before the toggle. ImGui closes an open popup at the press outside it, while the
    // row's click arrives on release, when the popup no longer looks open.
    widgets::note_popup_at_press(popup);
    if (clicked) widgets::toggle_popup(popup, pressed);
    if (widgets::popup_is_open(popup)) {
        // Placed under the label only when it appears. The width is at least 180 and grows with
        // the longest entry.
        ImGui::SetNextWindowPos(ImVec2(rect.Min.x + tl::label_left, rect.Max.y), ImGuiCond_Appearing);
        ImGui::SetNextWindowSizeConstraints(ImVec2(tool_command_menu_width, 0), ImVec2(FLT_MAX, FLT_MAX));
        if (ImGui::BeginPopupEx(popup, ImGuiWindowFlags_AlwaysAutoResize |
                                           ImGuiWindowFlags_NoTitleBar |
                                           ImGuiWindowFlags_NoSavedSettings)) {
            // Writes straight into the caller's `chosen`. The row then returns false, so tool_list
            // does not overwrite that pick with the row's own command.
            panels::tool_command_menu(entry.related, app, chosen);
            ImGui::EndPopup();
        }
    }
    return false;  // the row opens its menu; only the menu's entries choose a command
}

// The open group; none (and the group forgotten) when the catalogue has no such id.
const engine::ToolGroup* open_group(AppCore& app) {
    if (!app.tool_group) return nullptr;
    for (const engine::ToolGroup& group : engine::TOOLS_CATALOGUE) {
        // The returned pointer refers to the catalogue's entry and not to the application's state,
        // so it stays usable after `tool_group` is reset.
        if (group.id == *app.tool_group) return &group;
    }
    app.tool_group.reset();
    return nullptr;
}

}  // namespace

void tool_list(const engine::ToolGroup& group, std::optional<std::string_view>& chosen,
               AppCore& app, fill_sign::EditorTextures& textures) {
    for (const engine::ToolSection& section : group.sections) {
        widgets::section_heading(section.title);
        for (const engine::ToolEntry& entry : section.tools) {
            if (!tl::listed(group.id, entry)) continue;
            // The entry's address is its ID scope, so a tool listed in two sections has two
            // separate rows.
            ImGui::PushID(&entry);
            // `chosen` is left as it was when nothing is picked, and a later pick in the same
            // frame replaces an earlier one.
            if (tool_row(app, group, entry, chosen)) chosen = entry.command;
            ImGui::PopID();
        }
    }
    if (!tl::has_sign_yourself(group.id)) return;
    widgets::section_heading("Sign yourself");
    if (const auto command = fill_sign::saved_signature_menu(app.settings, textures))
        chosen = *command;
}

}  // namespace folionix::ui::menus

namespace folionix::ui::panels {

void tools_panel_body(AppCore& app, FrameInput& input, float width, float height) {
    // Inset 14 left, 10 right, 12 above and 10 below within the dock panel.
    ImGui::SetCursorPos(ImVec2(14, 12));
    // The insets add up to 24 across and 22 down: a panel of 300 by 600 leaves 276 by 578. The
    // minimum of 1 matters because ImGui reads a child size of zero or less as relative to the
    // space left.
    const ImVec2 size(std::max(width - 24, 1.0f), std::max(height - 22, 1.0f));
    if (widgets::begin_child("##tools-panel", size)) {
        // Done before the view is chosen, because the tests below read the application's state.
        app.leave_organize_tools_for_tab_without_grid();
        // The order of these tests decides the view. An "organize" group with an active tab but no
        // organise panel leaves the body blank; without an active tab it falls through and is
        // shown like any other group.
        if (menus::shows_organize_panel(app)) {
            menus::organize_tools_view(app, input);
        } else if (app.tool_group == "organize" && app.active_tab) {
            // The tab's document is not open (yet, or any more): no pages to organise.
        } else if (app.tool_group) {
            // A group the catalogue doesn't know is forgotten; the list shows from the next frame.
            if (const engine::ToolGroup* group = menus::open_group(app))
                menus::tool_options_panel(app.whole(), *group, size.y);
        } else {
            // Closing only clears the flag; the list below is still drawn in this frame.
            if (tool_panel_header("All tools", false).close) app.settings.docking_left_open = false;
            if (widgets::begin_child("##all-tools", ImVec2(0, 0))) menus::all_tools_list(app);
            widgets::end_child();
        }
    }
    // Called whether or not begin_child returned true, as ImGui requires for child windows.
    widgets::end_child();
}

void tool_command_menu(std::span<const std::string_view> ids, const AppCore& app,
                     std::optional<std::string_view>& chosen) {
    const bool no_document = app.current_tab() == nullptr;
    for (std::size_t position = 0; position < ids.size(); ++position) {
        const std::string_view id = ids[position];
        const engine::CommandSpec* spec = engine::find_command(id);
        if (spec == nullptr) continue;
        // The exception belongs to the first place in `ids`, not to the first row shown. If the
        // registry doesn't know ids[0], that entry is skipped and ids[1] is still tested like the
        // others.
        const bool enabled =
            (position == 0 && no_document) || commands::is_enabled(app.whole(), *spec);
        // The id after "##" is not displayed; it keeps entries with the same translated label
        // apart.
        const std::string label = i18n::command_label(id, spec->label) + "##" + std::string(id);
        if (widgets::menu_item(label.c_str(), nullptr, false, enabled)) chosen = id;
    }
}

}  // namespace folionix::ui::panels
