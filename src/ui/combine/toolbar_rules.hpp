#pragma once

#include <string>

#include "ui/combine/combine_state.hpp"

namespace folionix::ui::combine {

// Which of the combine toolbar's buttons act, and what Remove says it removes.
struct ToolbarStates {
    bool move_up = false;    // an unselected file comes before a selected one
    bool move_down = false;  // a selected file comes before an unselected one
    bool remove = false;
    bool unlock = false;  // a selected file needs a password
    bool expand_all = false;
    bool collapse_all = false;
    std::string remove_tooltip;  // translated
};
ToolbarStates toolbar_states(CombineState& state);

}  // namespace folionix::ui::combine
