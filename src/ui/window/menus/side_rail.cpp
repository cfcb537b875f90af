#include "ui/window/menus/side_rail.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/menus/side_panel_button.hpp"
#include "ui/window/app.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/menus/small_buttons.hpp"
#include "ui/window/menus/view_toolbar.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/menu_rows.hpp"

namespace folionix::ui::chrome {

namespace {

using menus::MenuPadding;
using menus::MenuSpacing;
using menus::side_panel_button_side;
using menus::side_panel_click;
using menus::side_panel_selected;

struct SwitcherPage {
    settings::SidePanel page;
    std::string_view icon;
    std::string_view label;  // English
};

// The Accessibility Checker page is listed only while its report is the current document's.
constexpr std::array<SwitcherPage, 9> switcher_pages{{
    {settings::SidePanel::Comments, "message-square-text", "Comments"},
    {settings::SidePanel::Bookmarks, "bookmark", "Bookmarks"},
    {settings::SidePanel::Pages, "files", "Page thumbnails"},
    {settings::SidePanel::Fields, "text-cursor-input", "Form fields"},
    {settings::SidePanel::Layers, "layers", "Layers"},
    {settings::SidePanel::Attachments, "paperclip", "Attachments"},
    {settings::SidePanel::Signatures, "signature", "Signatures"},
    {settings::SidePanel::Accessibility, "accessibility", "Accessibility Checker"},
    {settings::SidePanel::Tags, "tag", "Tags"},
}};

constexpr float switcher_top = 8;
constexpr float switcher_gap = 4;

constexpr const char* more_panels_popup = "##more_panels";

// The pages that found no room in the rail, offered from one button in the last slot so a short
// window still reaches every page; the button shows selected while one of them is open.
void more_panels_button(settings::App& app, std::span<const SwitcherPage> rest) {
    bool any_selected = false;
    for (const SwitcherPage& entry : rest) any_selected |= side_panel_selected(app, entry.page);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    if (icons::icon_button("more_panels", "ellipsis", side_panel_button_side,
                           i18n::tr("More panels"), any_selected)) {
        ImGui::OpenPopup(more_panels_popup);
    }
    ImGui::SetNextWindowPos(ImVec2(at.x - 4, at.y), ImGuiCond_Appearing, ImVec2(1, 0));
    bool open = false;
    {
        const MenuPadding padding;
        open = ImGui::BeginPopup(more_panels_popup);
    }
    if (!open) return;
    const MenuSpacing spacing;
    for (const SwitcherPage& entry : rest) {
        ImGui::PushID(static_cast<int>(entry.page));
        if (widgets::icon_menu_entry(entry.icon, i18n::tr(entry.label))) {
            side_panel_click(app, entry.page, side_panel_selected(app, entry.page));
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
    ImGui::EndPopup();
}

// The entries from the top of the rail, no button reaching below `bottom`. When not all fit, the
// last slot is a "More panels" button whose menu lists the pages left over.
void rail_entries(const RailState& state, float width, float bottom) {
    const float step = side_panel_button_side + switcher_gap;
    const float room = bottom - switcher_top + switcher_gap;
    const std::size_t slots = room > 0 ? static_cast<std::size_t>(room / step) : 0;
    std::array<SwitcherPage, switcher_pages.size()> listed{};
    std::size_t count = 0;
    for (const SwitcherPage& entry : switcher_pages) {
        if (entry.page != settings::SidePanel::Accessibility || state.checker_report)
            listed[count++] = entry;
    }
    const std::span<const SwitcherPage> pages(listed.data(), count);
    // With too few slots the last one holds the button for the pages that did not fit.
    const std::size_t shown = slots >= pages.size() ? pages.size() : (slots > 0 ? slots - 1 : 0);
    const float x = std::max((width - side_panel_button_side) / 2, 0.0f);
    float y = switcher_top;
    for (const SwitcherPage& entry : pages.first(shown)) {
        ImGui::SetCursorPos(ImVec2(x, y));
        ImGui::PushID(static_cast<int>(entry.page));
        widgets::side_panel_button(state.app, state.accent, entry.page, entry.icon, entry.label,
                                   menus::badge_of(state.badges, entry.page));
        ImGui::PopID();
        y += step;
    }
    if (shown < pages.size() && slots > 0) {
        ImGui::SetCursorPos(ImVec2(x, y));
        more_panels_button(state.app, pages.subspan(shown));
    }
}

}  // namespace

void side_rail(const RailState& state, App::ContentArea area) {
    if (state.tab >= state.app.tabs.size()) return;
    rail_entries(state, area.w, menus::view_toolbar_top(area.h) - 8);
    std::optional<std::string> command;
    menus::view_toolbar(state.app, state.tab, state.pages, area.w, area.h, command);
    // After the whole rail is drawn: the command may change what the rail shows.
    if (command) commands::run_guarded(state.app, *command);
}

}  // namespace folionix::ui::chrome
