#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace folionix::ui {

struct AppCore;

namespace palette {
struct State;
struct Rect;
struct Entry;
}  // namespace palette

namespace theme {
struct Palette;
}  // namespace theme

// The command palette over the window while it is open: its selection between frames in
// `state`, the area it took in `area`.
void draw_palette(AppCore& app, palette::State& state, std::optional<palette::Rect>& area);

// The palette's body inside its window: the search row, a separator, then one row per entry (or
// the empty-list line); a chosen row lands in `chosen`.
void palette_body(const theme::Palette& colours, std::string& query,
                  const std::vector<palette::Entry>& entries, std::size_t selected,
                  std::optional<palette::Entry>& chosen);

}  // namespace folionix::ui
