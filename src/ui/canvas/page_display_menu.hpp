#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas/document_tab.hpp"

// The "Page display" section of the View menu: the current tab's layout choices. A choice is
// returned as a command for the command executor, which then changes the tab.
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

// What the user did in the section this frame.
struct PageDisplayInput {
    std::optional<std::string_view> clicked_radio;  // its command
    bool continuous_toggled = false;
    bool cover_toggled = false;
};

// The command to run: the cover box first, then the continuous box, then a clicked radio item.
// A result also closes the menu.
std::optional<std::string> page_display_result(const PageDisplayInput& input);

}  // namespace folionix::ui::chrome
