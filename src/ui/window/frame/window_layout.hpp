#pragma once

#include <string>

namespace folionix::ui {

struct App;

// Fixed regions of the main window, in points.
inline constexpr float title_bar_height = 38;
inline constexpr float menu_bar_height = 48;
inline constexpr float panel_rail_width = 48;
// The side panel at the right edge when docking is off: its width at start and its range, and
// the strip along its left edge that drags it wider or narrower.
inline constexpr float right_panel_default_width = 330;
inline constexpr float right_panel_min_width = 260;
inline constexpr float right_panel_max_width = 520;
inline constexpr float right_panel_grip_width = 6;

// "{tab title} — Quib Pro", the combine workspace's title, or "Quib Pro".
std::string window_title_for(const App& app);

}  // namespace folionix::ui
