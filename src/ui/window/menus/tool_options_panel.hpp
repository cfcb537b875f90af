#pragma once

#include "engine/commands/tool_types.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::menus {

// The tools panel while a group is open: a header with back and close, the planned notice of a
// group that is not ready yet, the group's own options and its tool list. A tool chosen there
// runs as a command after drawing.
void tool_options_panel(App& app, const engine::ToolGroup& group, float height);

}  // namespace folionix::ui::menus
