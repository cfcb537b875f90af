#pragma once

#include <memory>
#include <utility>

#include "jobs/worker.hpp"

namespace folionix::jobs {

// Gives up the caller's hold on `held`; when it was the last, the object is destroyed on a
// worker: a long paragraph's placed rows are tens of megabytes, whose freeing would take the
// window's frame a dozen milliseconds. Destroyed here when no thread can be had.
template <typename T>
void let_go_beside(std::shared_ptr<T> held) {
    if (!held || held.use_count() > 1) return;
    (void)start_worker("folionix-let-go", [held = std::move(held)]() mutable { held.reset(); },
                       kWorkerStackBytes, Share::beside_window);
}

}  // namespace folionix::jobs
