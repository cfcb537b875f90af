#pragma once

#include <vector>

#include "ui/combine/field_collisions.hpp"
#include "ui/combine/list_layout.hpp"
#include "ui/window/combine/workspace_frame.hpp"

namespace folionix::settings {
struct CombineColumns;
}  // namespace folionix::settings

namespace folionix::ui::combine {

struct CombineState;

// The list view: a row per file with its grip, name, page range, size, time and warnings, in
// columns the user sorts, moves and resizes. Changes the column layout and the typed page
// ranges itself (`layout` and `state`); everything else it asks for through the frame's action.
void file_table(CombineState& state, settings::CombineColumns& layout, WorkspaceFrame& frame,
                const std::vector<bool>& duplicates, const std::vector<FieldCollisions>& collisions,
                float height);

// The table's body inside the open table: the column widths the user left (saved into
// `layout` when they moved, never during the table's sizing pass), then a row per file.
// `started`: the widths the columns were set up with this frame.
void file_table_rows(CombineState& state, settings::CombineColumns& layout,
                     const ColumnWidths& started, const std::vector<bool>& duplicates,
                     const std::vector<FieldCollisions>& collisions, WorkspaceFrame& frame);

}  // namespace folionix::ui::combine
