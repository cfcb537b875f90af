#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tolvo/ui/docking/dock_state.hpp"

// One panel row of a docking menu (the overflow list of a tab group, "Move to group"): the list
// names the panel and dresses the name for the row; the row is a menu button reported to the
// automation tree as a button named by the panel's title.
namespace folionix::ui::widgets {

struct PanelMenuList {
    std::function<std::string(tolvo_ui::docking::PanelId)> title;
    // Turns the title into the row's text; without it the row shows the title.
    std::function<std::string(std::string_view)> row_text;
};

// True when the row was clicked this frame; the caller acts on the panel and closes the menu.
bool callback_menu_row(const PanelMenuList& list, tolvo_ui::docking::PanelId panel);

}  // namespace folionix::ui::widgets
