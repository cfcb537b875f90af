#pragma once

#include "ui/window/app.hpp"

namespace folionix::ui::menus {

// The View menu's "Side panels" list: every panel the side area can show, the shown one marked;
// a click shows that panel.
void side_panel_list(App& app);

}  // namespace folionix::ui::menus
