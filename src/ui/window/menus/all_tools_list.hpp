#pragma once

#include "settings/app_state.hpp"

namespace folionix::ui::menus {

// One row per tool group of the catalogue: its icon in the group's colour, its title and its
// badge; the hover text tells whether the group works today. A click opens the group's options
// in the same panel.
void all_tools_list(settings::App& app);

}  // namespace folionix::ui::menus
