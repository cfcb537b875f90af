#pragma once

#include "settings/app_state.hpp"

// What several command families share.
namespace folionix::ui::commands {

// Shows the right-hand panel on one of its tabs.
void show_side_panel(settings::App& app, settings::SidePanel panel);

}  // namespace folionix::ui::commands
