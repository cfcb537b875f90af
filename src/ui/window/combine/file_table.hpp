#pragma once

#include <vector>

#include "ui/combine/field_collisions.hpp"
#include "ui/window/combine/workspace_frame.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::combine {

// The list view: a row per file with its grip, name, page range, size, time and warnings, in
// columns the user sorts, moves and resizes. Changes the column layout and the typed page
// ranges itself; everything else it asks for through the frame's action.
void file_table(App& app, WorkspaceFrame& frame, const std::vector<bool>& duplicates,
                const std::vector<FieldCollisions>& collisions, float height);

}  // namespace folionix::ui::combine
