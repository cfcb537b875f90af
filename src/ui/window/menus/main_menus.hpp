#pragma once

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

// The bodies of the main menu's five submenus. Each draws the entries inside a menu that the
// caller has already opened (between its begin and end calls); a chosen entry runs its command
// through the window's command runner.
namespace folionix::ui::menus {

void file_menu(AppCore& app);
void edit_menu(AppCore& app);
void pages_menu(AppCore& app);
void view_menu(AppCore& app);
void help_menu(AppCore& app);

// The five entries "File", "Edit", "Pages", "View", "Help" as submenus of an open popup, each
// body inside a scroll area no taller than the window allows.
void classic_menus(AppCore& app);

}  // namespace folionix::ui::menus

// The bodies of the View menu's two submenus, drawn inside the submenu the View menu opened:
// the side-panel rows, and the theme choices with nothing around them.
namespace folionix::ui::chrome {

void side_panels_submenu(AppCore& app);
void display_theme_submenu(AppCore& app);

}  // namespace folionix::ui::chrome
