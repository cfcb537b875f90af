#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas/document_tab.hpp"

// The "Page display" section of the View menu and of the page display popup: the current tab's
// layout choices, each row naming the command that changes the tab.
namespace folionix::ui::chrome {

struct PageDisplayItem {
    enum class Kind { Label, Radio, Checkbox };
    Kind kind = Kind::Label;
    std::string_view label;    // translated
    std::string_view command;  // empty for the label
    bool selected = false;     // radio selected or box ticked
    bool enabled = true;
};

// The section's rows in order, with the states the tab gives them.
std::vector<PageDisplayItem> page_display_items(const DocumentTab& tab);

}  // namespace folionix::ui::chrome
