#pragma once

#include <string_view>

// A pill of two halves: the main action with an icon and label, and a chevron that opens more.
namespace folionix::ui::combine {

struct SplitPillClicks {
    bool main = false;
    bool more = false;
};

// Draws the pill at the cursor, 30 points high; `label` and `more_label` are shown as given
// (already translated) and name the two halves for automation. The ids come from the current
// id stack.
SplitPillClicks split_pill(std::string_view icon, std::string_view label,
                           std::string_view more_label);

}  // namespace folionix::ui::combine
