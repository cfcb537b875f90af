#pragma once

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// The bodies of the main menu's five submenus. Each draws the entries inside a menu that the
// caller has already opened (between its begin and end calls); a chosen entry runs its command
// through the window's command runner.
namespace folionix::ui::menus {

void file_menu(App& app);
void edit_menu(App& app);
void pages_menu(App& app);
void view_menu(App& app);
void help_menu(App& app);

// The five entries "File", "Edit", "Pages", "View", "Help" as submenus of an open popup, each
// body inside a scroll area no taller than the window allows.
void classic_menus(App& app);

}  // namespace folionix::ui::menus
