#pragma once

#include "ui/frame/frame_input.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::combine {

struct CombineState;

// The Combine files tab: its toolbar, the list or card grid, the Combine button or what it
// waits for, and its prompts; applies the frame's list action. Called while the tab shows.
void combine_view(AppCore& app, CombineState& state, float width, float height);
// Gives the cursor back to the toolkit when a row's grip still has it; for the frames that do not
// draw the workspace.
void hand_back_grip_cursor();

// Once a frame, shown or not: the page pictures the cards and the preview asked for.
void schedule_combine_thumbnails(AppCore& app, CombineState& state, double now,
                                 WindowCommands& commands);

}  // namespace folionix::ui::combine
