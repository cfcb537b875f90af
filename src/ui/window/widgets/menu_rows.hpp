#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/menus/menu_entry.hpp"

namespace folionix::ui::menus {

// Draws the rows inside an open menu or popup through the widget wrappers (so automation lists
// and clicks them). A submenu row opens beside the menu and `submenu` draws its body with the
// row's action. Returns the action of the row chosen this frame.
std::optional<std::string> draw_menu_rows(
    const MenuEntries& rows, const std::function<void(std::string_view action)>& submenu = {});

// Opens a submenu entry with the menus' own padding and, when `limited`, their height limit
// (a body with a scroll area of its own is not limited); end it with widgets::end_menu when it
// returns true.
bool begin_submenu(const char* label, bool enabled = true, bool limited = true);

// The padding of the menus' windows, pushed around the toolkit's begin call of a popup.
struct MenuPadding {
    MenuPadding();
    ~MenuPadding();
    MenuPadding(const MenuPadding&) = delete;
    MenuPadding& operator=(const MenuPadding&) = delete;
};

// The spacing between a menu's rows: the interface's usual item spacing, which the row of
// widgets that opened the menu may have tightened. Pushed around a menu's rows.
struct MenuSpacing {
    MenuSpacing();
    ~MenuSpacing();
    MenuSpacing(const MenuSpacing&) = delete;
    MenuSpacing& operator=(const MenuSpacing&) = delete;
};

// Limits the next menu or popup to the window's height (taller ones scroll) and gives it a
// minimum width. Call right before opening it.
void limit_next_menu(float min_width = 0);

inline constexpr float icon_menu_side = 15;

}  // namespace folionix::ui::menus

namespace folionix::ui::widgets {

// A menu entry with a 15-point icon (the text colour) before its label (already translated);
// true when activated. The caller closes its menu.
bool icon_menu_entry(std::string_view icon, std::string_view label);

}  // namespace folionix::ui::widgets
