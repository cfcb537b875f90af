#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace folionix::ui::exports {

// Shared with the export thread behind the mutex; `result` is empty until running, then the
// finished text.
struct Progress {
    std::mutex mutex;
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    bool running = false;
    bool cancel_requested = false;  // set by the progress toast's Cancel, read between pages
    std::optional<std::string> result;
    // Where the files go, as the final message names it; set before the worker starts.
    std::string folder_label;
};

// The export running in the background, if any: its progress toast and its finish are polled
// every frame.
struct State {
    std::shared_ptr<Progress> job;
};

}  // namespace folionix::ui::exports
