#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "jobs/continuation.hpp"
#include "jobs/repaint.hpp"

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

// The interface thread's step once per frame: takes every answered dialog out at once and
// handles each outside the lock: the busy flag is cleared, `before_each()` runs (the window asks
// for a repaint there when opens are waiting), then the continuation runs or is dropped as
// apply_outcome decides against `now()`, the shown document as it is by then. `report(text, m)`
// as there.
template <typename App, typename Now, typename BeforeEach, typename Report>
void drain_results(PickerQueue<App>& queue, App& app, const BusyFlag& busy, Now&& now,
                   BeforeEach&& before_each, Report&& report) {
    for (PickerOutcome<App>& outcome : queue.take_all()) {
        clear_busy(busy);
        before_each();
        apply_outcome(app, std::move(outcome), busy, now(), report);
    }
}

}  // namespace folionix::jobs
