#pragma once

#include "settings/app_state.hpp"

// Opening and closing the right-hand area on one of its pages, the one rule the side rail, the
// View menu and the automation's "panel" option share.
namespace folionix::settings {

// Shows `panel` in the right-hand area and asks the docking code to bring the area forward.
// Choosing Comments forgets that the user once closed the area on it, so new comments may open
// it again.
void open_side_panel(App& app, SidePanel panel);

// Closes the right-hand area for good: later frames do not choose a page for it again, and
// closed on Comments, new comments leave it closed.
void close_side_panel(App& app);

}  // namespace folionix::settings
