/*
 * Draws the window's main menu row: the menu button with its popup, a divider, one tab per
 * workspace mode, then the quick actions and the search pill. main_menu_row places them from left
 * to right and centres them in the row's height. Tabs and pill paint themselves from animated
 * hover and press amounts, record a node for the widget, and treat a driver's click like a mouse
 * press. Clicks act through AppCore: a tab sets the workspace mode, and the pill only raises
 * palette_open.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "engine/commands/command_registry.hpp"
#include "i18n/lookup.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/frame/tab_strip_layout.hpp"
#include "ui/frame/title_row_rules.hpp"
#include "ui/shortcuts/shortcut_label.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/frame/quick_actions.hpp"
#include "ui/window/frame/title_area.hpp"
#include "ui/window/menus/main_menus.hpp"
#include "ui/window/widgets/flat_button.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/menu_rows.hpp"

namespace folionix::ui::chrome {

namespace {

constexpr float launcher_width = 260;
constexpr float launcher_height = 32;

// `label` holds the English text, which is translated when the tab is drawn.
struct ModeTab {
    settings::WorkspaceMode mode;
    std::string_view label;
};
// The order here is the order of the tabs on the row.
constexpr std::array<ModeTab, 5> mode_tabs = {{
    {settings::WorkspaceMode::All, "All tools"},
    {settings::WorkspaceMode::Read, "Read"},
    {settings::WorkspaceMode::Edit, "Edit"},
    {settings::WorkspaceMode::Convert, "Convert"},
    {settings::WorkspaceMode::Sign, "E-Sign"},
}};

// One tab of a row of tabs: semibold-looking accent text and a soft fill when selected.
bool tab_button(const std::string& label, bool selected, float height) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImVec2 text = ImGui::CalcTextSize(label.c_str());
    // The id is made from the translated label, so two tabs whose translations were equal would
    // share one id, and a change of language gives a tab a new id.
    const ImGuiID id = window->GetID(label.c_str());
    // Twelve points of padding on each side: a label 40 wide makes a tab 64 wide.
    const auto button = flat_button(id, text.x + 24, height);
    if (!button) return false;
    const auto& [rect, pressed, f] = *button;
    const theme::Palette p = theme::palette();
    const theme::Color rest = selected ? p.accent_soft : theme::Color{0, 0, 0, 0};
    // On a selected tab the inner mix blends the resting colour with itself, so hovering changes
    // nothing, and a press goes only 30% of the way to the pressed colour. Other tabs take both
    // effects in full.
    const theme::Color fill =
        frame::mix(frame::mix(rest, selected ? rest : p.hover_bg, f.hover), p.pressed_bg,
                   f.press * (selected ? 0.3f : 1.0f));
    ImDrawList* painter = window->DrawList;
    if (fill.a > 0) painter->AddRectFilled(rect.Min, rect.Max, straight_colour(fill), p.radius);
    const ImVec2 at(rect.Min.x + 12, (rect.Min.y + rect.Max.y - text.y) / 2 + f.press);
    const ImU32 colour = theme::packed(selected ? p.accent_text : p.text_secondary);
    painter->AddText(at, colour, label.c_str());
    // A second pass half a point over stands in for the semibold face.
    if (selected) painter->AddText(ImVec2(at.x + 0.5f, at.y), colour, label.c_str());
    WidgetNode node;
    node.id = id;
    node.role = "Tab";
    node.clickable = node.focusable = true;
    node.label = label;
    node.selected = selected;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    return pressed || widgets::driver_clicked(id);
}

// Empty when the command is not registered or has no shortcut; the launcher then draws no shortcut
// and records no description.
std::string palette_shortcut() {
    const engine::CommandSpec* spec = engine::find_command("view.palette");
    if (spec == nullptr || !spec->shortcut) return {};
    return shortcut_label(*spec->shortcut);
}

}  // namespace

void command_search_launcher(AppCore& app) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 0));
    quick_actions(app);
    ImGui::SameLine(0, 8);

    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = window->GetID("##command_search");
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect rect(pos, ImVec2(pos.x + launcher_width, pos.y + launcher_height));
    // Takes up the space in the layout even when ItemAdd then reports the pill as clipped, in
    // which case painting, input and recording are skipped.
    ImGui::ItemSize(rect);
    if (ImGui::ItemAdd(rect, id)) {
        ImGui::KeepAliveID(id);
        bool hovered = false;
        bool held = false;
        const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
        const theme::Interaction f = theme::interaction_animation(id, hovered, held);
        const theme::Palette p = theme::palette();
        ImDrawList* painter = window->DrawList;
        const theme::Color fill =
            frame::mix(frame::mix(p.input_bg, p.hover_bg, f.hover), p.pressed_bg, f.press);
        const theme::Color outline = frame::mix(p.border, p.text_secondary, 0.35f * f.hover);
        // A radius of 16 is half the pill's height of 32, so its ends are full half circles.
        painter->AddRectFilled(rect.Min, rect.Max, straight_colour(fill), 16);
        painter->AddRect(rect.Min, rect.Max, straight_colour(outline), 16, 0, 1);
        icons::paint_icon(*painter, ImVec2(rect.Min.x + 10, rect.Min.y + 8),
                          ImVec2(rect.Min.x + 26, rect.Min.y + 24), "search", 15,
                          theme::packed(p.text_secondary));
        // The shortcut is measured before the placeholder is laid out, because its width limits
        // the room left for that text. With no shortcut the width stays 0.
        const std::string shortcut = palette_shortcut();
        float shortcut_width = 0;
        if (!shortcut.empty()) {
            // Pushed before measuring, since both the text width and the line height come from the
            // current font.
            ImGui::PushFont(theme::font(theme::FontFamily::Proportional, 11.5f));
            shortcut_width = ImGui::CalcTextSize(shortcut.c_str()).x;
            const float shortcut_y = (rect.Min.y + rect.Max.y - ImGui::GetTextLineHeight()) / 2;
            painter->AddText(ImVec2(rect.Max.x - 12 - shortcut_width, shortcut_y),
                             theme::packed(p.text_muted), shortcut.c_str());
            ImGui::PopFont();
        }
        ImGui::PushFont(theme::font(theme::FontFamily::Proportional, 13));
        const float line = ImGui::GetTextLineHeight();
        const float text_y = (rect.Min.y + rect.Max.y - line) / 2;
        const frame::TextRoom room =
            frame::launcher_text_room(rect.Min.x, rect.Max.x, shortcut_width);
        const std::string placeholder(i18n::tr("Find tools and commands"));
        const float width = room.right - room.left;
        // Runs while the 13-point font is still pushed, so the text is cut by the size it is drawn
        // in.
        const std::string shown = frame::elide_to_fit(
            placeholder, placeholder.size(),
            [width](std::string_view s) { return ImGui::CalcTextSize(s.data(), s.data() + s.size()).x <= width; });
        painter->AddText(ImVec2(room.left, text_y), theme::packed(p.text_muted), shown.c_str());
        ImGui::PopFont();
        if (hovered) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_TextInput);
            // The tooltip appears only when the placeholder had to be shortened.
            if (shown != placeholder)
                widgets::tooltip(placeholder);
        }
        WidgetNode node;
        node.id = id;
        node.role = "Button";
        node.clickable = node.focusable = true;
        // The node carries the whole text, even when the pill shows a shortened one.
        node.label = placeholder;
        if (!shortcut.empty()) node.description = shortcut;
        widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
        // Only the flag is raised here; draw_palette reads it when it next runs.
        if (pressed || widgets::driver_clicked(id)) app.palette_open = true;
    }
    ImGui::PopStyleVar();
}

void main_menu_popup_body(AppCore& app) {
    // The popup is its own scroll area: on a short screen its lower entries scroll into reach
    // instead of running off the bottom.
    // Its least size (64 × 64) gives way to that height on the shortest screens.
    const float tallest = std::max(ImGui::GetIO().DisplaySize.y - 24, 40.0f);
    // On a display 600 high the popup may grow to 576. On one 50 high the floor of 40 applies and
    // the least height drops to 40 too, so the minimum never exceeds the maximum.
    ImGui::SetNextWindowSizeConstraints(ImVec2(64, std::min(64.0f, tallest)),
                                        ImVec2(FLT_MAX, tallest));
    // The row around the button draws without padding; the popup's entries need their own.
    bool menu_open = false;
    {
        // The block ends this object's life as soon as BeginPopup has returned, before any entry
        // is drawn.
        const menus::MenuPadding padding;
        menu_open = ImGui::BeginPopup("##main_menu");
    }
    // EndPopup may be called only after BeginPopup returned true, so a closed menu leaves here.
    if (!menu_open) return;
    menus::classic_menus(app);
    // Escape closes the menu with any submenu open in it, as a click outside does.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void main_menu_row(AppCore& app, ImU32 divider) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 0));
    // Top and height are read once, before any control moves the cursor, and every later placement
    // is counted from them.
    const float row_top = ImGui::GetCursorPosY();
    const float row_height = ImGui::GetContentRegionAvail().y;
    const auto centred = [&](float height) {
        ImGui::SetCursorPosY(row_top + std::max((row_height - height) / 2, 0.0f));
    };
    // In a row 44 high, a control of 30 starts 7 points down; one taller than the row starts at
    // its top.
    centred(30);
    if (icon_text_button("##main_menu_button", "panel-left", std::string(i18n::tr("Menu")), 30)) {
        ImGui::OpenPopup("##main_menu");
    }
    // Read straight after the button, because GetItemRectMin and GetItemRectMax refer to the last
    // item submitted. The popup opens two points below it.
    const ImVec2 below(ImGui::GetItemRectMin().x, ImGui::GetItemRectMax().y + 2);
    ImGui::SetNextWindowPos(below);
    main_menu_popup_body(app);

    ImGui::SameLine(0, 6);
    const ImVec2 line_at = ImGui::GetCursorScreenPos();
    // The draw list takes screen coordinates, while row_top is relative to the window, so the
    // window's position is added. The line stops 12 points short of the row at both ends.
    const float top = ImGui::GetWindowPos().y + row_top;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(line_at.x, top + 12),
                                        ImVec2(line_at.x, top + row_height - 12), divider, 1);
    // The line is only painted and takes no space; this one-point item gives the next SameLine
    // something to follow.
    ImGui::Dummy(ImVec2(1, 0));
    ImGui::SameLine(0, 10);

    for (const ModeTab& tab : mode_tabs) {
        centred(30);
        if (tab_button(std::string(i18n::tr(tab.label)), app.mode == tab.mode, 30)) {
            app.set_workspace_mode(tab.mode, true);
            // Edit's text tool works with the select pointer, not the hand.
            if (tab.mode == settings::WorkspaceMode::Edit) app.tool = 0;
        }
        // Also runs after the last tab, which keeps the launcher on the same line.
        ImGui::SameLine();
    }

    centred(launcher_height);
    command_search_launcher(app);
    ImGui::PopStyleVar();
}

}  // namespace folionix::ui::chrome
