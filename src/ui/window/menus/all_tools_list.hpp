#pragma once

#include "ui/window/app.hpp"

namespace folionix::ui::menus {

// One row per tool group of the catalogue: its icon in the group's colour, its title and its
// badge; the hover text tells whether the group works today. A click opens the group's options
// in the same panel.
void all_tools_list(App& app);

}  // namespace folionix::ui::menus
