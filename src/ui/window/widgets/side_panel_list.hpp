#pragma once

#include "settings/app_state.hpp"

namespace folionix::ui::menus {

// The View menu's "Side panels" list: every panel the side area can show, the shown one marked;
// a click shows that panel.
void side_panel_list(settings::App& app);

}  // namespace folionix::ui::menus
