#include "ui/window/menus/main_menus.hpp"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/commands/command_registry.hpp"
#include "i18n/lookup.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/tools/comment_drawing.hpp"
#include "ui/menus/command_group.hpp"
#include "ui/menus/view_menu.hpp"
#include "ui/widgets/menu_lists.hpp"
#include "ui/widgets/scroll_body.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/window_commands.hpp"
#include "ui/window/page_view/document_view.hpp"
#include "ui/window/widgets/menu_rows.hpp"
#include "ui/window/widgets/side_panel_list.hpp"

namespace folionix::ui::menus {

namespace {

std::optional<std::uint64_t> shown_document(const AppCore& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return std::nullopt;
    return app.tabs[*app.active_tab].document_id;
}

// The page view of the shown tab, when one is open.
DocumentTab* shown_view(AppCore& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return nullptr;
    if (app.engine.find(app.tabs[*app.active_tab].document_id) == nullptr) return nullptr;
    return &canvas::tab_view_for(app, *app.active_tab).tab;
}

void recent_files_body(AppCore& app) {
    widgets::RecentPick pick;
    widgets::scroll_body([&] { recent_files_list(app.settings.recent, pick); });
    // The rows sit in the scroll area's own region, whose clicks do not close the menu.
    if (pick.open || pick.clear) ImGui::CloseCurrentPopup();
    if (pick.open) app.open_path(*pick.open);
    if (pick.clear)
        commands::run_guarded(app.whole(), "file.clear_recent");
}

// While a polygon, connected lines or a cloud is half placed, Undo takes back its last vertex
// before any change of the document: the row says so, and is there even with no history.
void name_vertex_undo(AppCore& app, MenuEntries& rows) {
    const DocumentTab* tab = shown_view(app);
    if (tab == nullptr || !canvas::placing_vertex_shape(tab->tools.comments)) return;
    for (MenuEntry& row : rows) {
        if (row.action != "edit.undo") continue;
        row.label = "Undo Add vertex";
        row.enabled = true;
    }
}

// The rows of one command group of the registry, drawn inside its open menu.
void command_group_menu(AppCore& app, std::string_view group) {
    MenuEntries rows = command_group_entries(group, app.engine, shown_document(app),
                                             !app.settings.recent.empty());
    // The executor knows the page view's newest state; the rows grey out what it would refuse.
    for (MenuEntry& row : rows)
        if (const engine::CommandSpec* spec = engine::find_command(row.action))
            row.enabled = row.enabled && commands::is_enabled(app.whole(), *spec);
    name_vertex_undo(app, rows);
    const auto chosen = draw_menu_rows(rows, [&](std::string_view action) {
        if (action == "file.open_recent") recent_files_body(app);
    });
    if (chosen) {
        ImGui::CloseCurrentPopup();
        run_window_command(app.whole(), *chosen);
    }
}

}  // namespace

void file_menu(AppCore& app) {
    command_group_menu(app, "File");
}
void edit_menu(AppCore& app) {
    command_group_menu(app, "Edit");
}
void pages_menu(AppCore& app) {
    command_group_menu(app, "Pages");
}
void help_menu(AppCore& app) {
    command_group_menu(app, "Help");
}

void view_menu(AppCore& app) {
    DocumentTab* tab = shown_view(app);
    const MenuEntries rows = view_menu_entries(tab, app.engine, shown_document(app));
    const auto submenus = [&](std::string_view action) {
        if (action == view_action::theme_submenu) chrome::display_theme_submenu(app);
        if (action == view_action::side_panels_submenu) chrome::side_panels_submenu(app);
    };
    // Once "Fit visible" is chosen the menu draws nothing more in that frame: its command runs
    // and the menu closes.
    constexpr std::string_view fit_visible = "view.fit_visible";
    const auto fit = std::find_if(rows.begin(), rows.end(),
                                  [&](const MenuEntry& row) { return row.action == fit_visible; });
    const auto split = fit == rows.end() ? rows.begin() : fit + 1;
    std::optional<std::string> chosen = draw_menu_rows(MenuEntries(rows.begin(), split), submenus);
    if (chosen != fit_visible) {
        const auto rest = draw_menu_rows(MenuEntries(split, rows.end()), submenus);
        if (!chosen) chosen = rest;
    }
    if (!chosen) return;
    ImGui::CloseCurrentPopup();
    if (tab != nullptr && apply_view_menu_action(*tab, *chosen)) return;
    run_window_command(app.whole(), *chosen);
}

void classic_menus(AppCore& app) {
    static constexpr std::pair<const char*, void (*)(AppCore&)> entries[] = {{"File", file_menu},
                                                                             {"Edit", edit_menu},
                                                                             {"Pages", pages_menu},
                                                                             {"View", view_menu},
                                                                             {"Help", help_menu}};
    const MenuSpacing spacing;
    ImGui::Dummy(ImVec2(main_menu_min_width, 0));
    for (const auto& [title, body] : entries) {
        const std::string label = std::string(i18n::tr(title)) + "##main_menu";
        // Each body scrolls in an area of its own, so the popup around it is not limited. A row
        // chosen inside the area closes the menus itself: the toolkit does not for such clicks.
        if (begin_submenu(label.c_str(), true, false)) {
            widgets::scroll_body([&] { body(app); });
            widgets::end_menu();
        }
    }
}

}  // namespace folionix::ui::menus

namespace folionix::ui::chrome {

void display_theme_submenu(AppCore& app) {
    const auto setting = static_cast<std::uint8_t>(app.settings.theme);
    const auto chosen = menus::draw_menu_rows(menus::theme_menu_entries(setting));
    if (!chosen) return;
    if (*chosen == menus::appearance_settings_action) {
        app.dialog.open(settings::Dialog::Preferences);
    } else {
        run_window_command(app.whole(), *chosen);
    }
    ImGui::CloseCurrentPopup();
}

void side_panels_submenu(AppCore& app) {
    // Each row closes the menus itself: clicks inside the area do not.
    widgets::scroll_body([&] { menus::side_panel_list(app); });
}

}  // namespace folionix::ui::chrome
