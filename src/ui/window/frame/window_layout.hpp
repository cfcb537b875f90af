#pragma once

#include <optional>
#include <string>

#include "ui/frame/frame_input.hpp"

namespace folionix::ui {

struct App;
struct AppCore;

namespace palette {
struct State;
struct Rect;
}  // namespace palette

// Fixed regions of the main window, in points.
inline constexpr float title_bar_height = 38;
inline constexpr float menu_bar_height = 48;
inline constexpr float panel_rail_width = 48;

// "{tab title} — Quib Pro", the combine workspace's title, or "Quib Pro".
std::string window_title_for(const App& app);

// The command palette over the window while it is open: its selection between frames in
// `state`, the area it took in `area`.
void draw_palette(AppCore& app, palette::State& state, std::optional<palette::Rect>& area);

// The prompt pump: the pending prompts and the open dialog, drawn as one stack of modals above
// the window, and what their answers ask for.
void draw_prompts(App& app, WindowCommands& commands);

}  // namespace folionix::ui
