#pragma once

#include <string>

namespace folionix::ui {

struct App;

// Fixed regions of the main window, in points.
inline constexpr float title_bar_height = 38;
inline constexpr float menu_bar_height = 48;
inline constexpr float panel_rail_width = 48;

// "{tab title} — Quib Pro", the combine workspace's title, or "Quib Pro".
std::string window_title_for(const App& app);

}  // namespace folionix::ui
