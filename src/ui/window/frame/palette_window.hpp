#pragma once

#include <optional>

namespace folionix::ui {

struct AppCore;

namespace palette {
struct State;
struct Rect;
}  // namespace palette

// The command palette over the window while it is open: its selection between frames in
// `state`, the area it took in `area`.
void draw_palette(AppCore& app, palette::State& state, std::optional<palette::Rect>& area);

}  // namespace folionix::ui
