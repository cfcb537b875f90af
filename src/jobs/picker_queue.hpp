#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "jobs/continuation.hpp"

namespace folionix::jobs {

// Answered dialogs waiting for the interface thread. Dialog threads append; the interface thread
// takes everything at once each frame and handles it outside the lock.
template <typename App>
class PickerQueue {
public:
    void push(PickerOutcome<App> outcome) {
        std::lock_guard lock(mutex_);
        outcomes_.push_back(std::move(outcome));
    }

    std::vector<PickerOutcome<App>> take_all() {
        std::lock_guard lock(mutex_);
        return std::exchange(outcomes_, {});
    }

private:
    std::mutex mutex_;
    std::vector<PickerOutcome<App>> outcomes_;
};

template <typename App>
using SharedPickerQueue = std::shared_ptr<PickerQueue<App>>;

}  // namespace folionix::jobs
