/*
 * Appends to a bounded message queue, dropping the oldest entries from the front.
 */
#include "ui/widgets/status_history.hpp"

namespace folionix::ui::widgets {

void remember_status(StatusHistory& history, std::string text, StatusKind kind) {
    if (text.empty()) return;
    // Only the newest entry is compared: A, A, B, A is kept as A, B, A.
    if (!history.empty() && history.back().text == text && history.back().kind == kind) return;
    history.push_back({std::move(text), kind});
    while (history.size() > status_history_length) history.pop_front();
}

}  // namespace folionix::ui::widgets
