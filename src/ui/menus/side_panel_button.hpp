#pragma once

#include "settings/app_state.hpp"

// The rules of one button of the side-panel switcher: when it shows as selected and what a click
// on it does to the side-panel settings.
namespace folionix::ui::menus {

// The side panel is on show when it is the active panel of a floating window or of a tab group
// anywhere in the dock tree, or has an open entry in a stack.
bool side_panel_on_show(const settings::docking::Layout& layout);

// Selected: the page is the current side-panel page and, outside Read mode, the side panel is
// actually on show, so a page hidden by the docking layout is offered again rather than hidden.
bool side_panel_selected(const settings::App& app, settings::SidePanel page);

// A click hides the panel when the button was selected (remembering that the user closed it, and
// that Comments were closed when they were the page), else shows the page and asks the docking
// layout to bring the panel forward.
void side_panel_click(settings::App& app, settings::SidePanel page, bool selected);

}  // namespace folionix::ui::menus
