#pragma once

#include <string_view>

#include <imgui.h>

// The rows of the tools panel's organise view: a tool row and the divider between groups of rows.
namespace folionix::ui::tools_panel {

struct RowResponse {
    bool clicked = false;
    bool hovered = false;
};

// A 34-pt row across the panel: icon and label (already translated); `more_mark` adds the mark
// of a row that opens a menu. A planned row is muted, ignores clicks and says "Planned" when
// hovered; its hovering is still reported.
RowResponse tool_row(std::string_view icon, std::string_view label, bool planned, bool more_mark);

// A line the full width between rows, 1 point high in `colour`, 6 points either side.
void row_divider(ImU32 colour);

}  // namespace folionix::ui::tools_panel
