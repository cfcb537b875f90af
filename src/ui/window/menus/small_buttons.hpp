#pragma once

#include <cstdint>
#include <string_view>

#include "settings/app_state.hpp"
#include "ui/theme/theme.hpp"

// The side-panel switcher's entry and its size, which the rail lays out.
namespace folionix::ui::menus {

inline constexpr float side_panel_button_side = 34;

}  // namespace folionix::ui::menus

namespace folionix::ui::widgets {

// One button of the side-panel switcher: selected while its page is shown, with a badge dot in
// `badge` (only while not selected and `badge_on`); a click shows or hides the page.
void side_panel_button(settings::App& app, theme::Color badge, settings::SidePanel page,
                       std::string_view icon, std::string_view english, bool badge_on);

}  // namespace folionix::ui::widgets
