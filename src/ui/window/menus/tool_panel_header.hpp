#pragma once

#include <string_view>

// The header row of the tools panel's views: an optional back button, the title and a close
// button at the right edge, then a separator.
namespace folionix::ui::panels {

struct ToolPanelHeader {
    bool back = false;
    bool close = false;
};

// `title` is English, translated here. The separator is followed by 4 points of space.
ToolPanelHeader tool_panel_header(std::string_view title, bool show_back);

// The organise panel's header: "Organize pages" with the back button; its scroll area starts
// right below the separator.
ToolPanelHeader organize_panel_header_row();

}  // namespace folionix::ui::panels
