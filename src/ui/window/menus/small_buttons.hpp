#pragma once

#include <cstdint>
#include <string_view>

#include "settings/app_state.hpp"
#include "ui/menus/panel_badges.hpp"
#include "ui/theme/theme.hpp"

// Small buttons and menu entries that toolbars, panels and menus draw many times.
namespace folionix::ui::menus {

inline constexpr float side_panel_button_side = 34;

}  // namespace folionix::ui::menus

namespace folionix::ui::widgets {

// One button of the side-panel switcher: selected while its page is shown, with a badge dot in
// `badge` (only while not selected and `badge_on`); a click shows or hides the page.
void side_panel_button(settings::App& app, theme::Color badge, settings::SidePanel page,
                       std::string_view icon, std::string_view english, bool badge_on);

}  // namespace folionix::ui::widgets

namespace folionix::ui::chrome {

// The side rail: one side_panel_button per page from the top of the current region,
// `width` points wide, no button reaching below `bottom` (the view toolbar's top). When not all
// fit, the last slot is a "More panels" button whose menu lists the pages left over. `badges`
// are the current document's; none: no document, nothing is drawn. The Accessibility Checker's
// entry shows only with `checker_report`: the checker's report is the current document's.
void side_rail(settings::App& app, const menus::PanelBadges* badges, bool checker_report,
               float width, float bottom);

}  // namespace folionix::ui::chrome
