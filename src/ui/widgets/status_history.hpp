#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "ui/widgets/status_message.hpp"

namespace folionix::ui::widgets {

// The last messages of the status line, oldest first, so that a message that went before it was
// read (or an error that a click ended) can still be looked up from the status line.
inline constexpr std::size_t status_history_length = 10;

struct StatusEntry {
    std::string text;
    StatusKind kind = StatusKind::Information;
    bool operator==(const StatusEntry&) const = default;
};

using StatusHistory = std::deque<StatusEntry>;

// Adds a message that was just set. The same message set again right after itself is kept once
// (a repeated refusal fills no list); the oldest goes when the list is full. Empty texts are not
// messages.
void remember_status(StatusHistory& history, std::string text, StatusKind kind);

}  // namespace folionix::ui::widgets
