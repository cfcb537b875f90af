#pragma once

#include <string_view>

// The header row of the tools panel's views: an optional back button, the title and a close
// button at the right edge, then a separator.
namespace folionix::ui::menus {

struct ToolPanelHeader {
    bool back = false;
    bool close = false;
};

// `title` is English, translated here.
ToolPanelHeader tool_panel_header(std::string_view title, bool show_back);

}  // namespace folionix::ui::menus
