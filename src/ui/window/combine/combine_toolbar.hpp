#pragma once

#include "ui/window/combine/workspace_frame.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::combine {

struct CombineState;

// The row of controls above the list or grid: adding files, moving, removing and unlocking the
// selection, the list's undo and redo, the view choice and, in the grid, expanding and the card
// size. Groups that do not fit start a new row; the others are parted by a thin line.
void combine_toolbar(AppCore& app, CombineState& state, WorkspaceFrame& frame);

}  // namespace folionix::ui::combine
