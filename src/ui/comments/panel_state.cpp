/*
 * Reads and edits the hidden lists of a comment filter, where an empty list hides nothing.
 */
#include "ui/comments/panel_state.hpp"

#include <algorithm>

namespace folionix::ui::comments {

bool filter_active(const CommentFilter& filter) {
    return !filter.hidden_kinds.empty() || !filter.hidden_authors.empty() ||
           !filter.hidden_statuses.empty() || !filter.hidden_colours.empty() ||
           !filter.hidden_check_states.empty();
}

void show_all(CommentFilter& filter) {
    filter.hidden_kinds.clear();
    filter.hidden_authors.clear();
    filter.hidden_statuses.clear();
    filter.hidden_colours.clear();
    filter.hidden_check_states.clear();
}

void toggle_hidden(std::vector<std::string>& list, const std::string& value) {
    // Erasing removes every equal entry, so one call is enough to show a value again even if it
    // was listed twice.
    if (std::erase(list, value) == 0) list.push_back(value);
}

}  // namespace folionix::ui::comments
