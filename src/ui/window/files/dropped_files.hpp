#pragma once

#include "ui/frame/frame_input.hpp"

// Files dropped on the window: opened, inserted into the shown document or added to the combine
// list, by where they land.
namespace folionix::ui {

struct App;

// Seconds from a drop onto the pages to the insertion of its files.
inline constexpr double drop_insert_delay = 1.0;

void apply_pending_insert(App& app, FrameInput& input, WindowCommands& commands);
void route_dropped_files(App& app, FrameInput& input, WindowCommands& commands);

}  // namespace folionix::ui
