/*
 * Implements the two queues between threads, holding a mutex during each access to their shared
 * contents.
 */
#include "ui/automation/link.hpp"

#include <utility>

namespace folionix::ui::control {

std::uint32_t InputQueue::push_frames(std::vector<InputBatch> batches) {
    const auto frames = static_cast<std::uint32_t>(batches.size() + 1);
    std::lock_guard lock(mutex);
    for (auto& batch : batches) {
        input.push_back(std::move(batch));
    }
    return frames;
}

std::uint64_t InputQueue::frame_count() {
    std::lock_guard lock(mutex);
    return delivered;
}

void RequestQueue::push(Request request) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(request));
}

std::deque<Request> RequestQueue::take_all() {
    std::lock_guard lock(mutex_);
    // Swaps in an empty queue, so the lock is not held while requests are handled; later pushes
    // wait for the next call.
    return std::exchange(queue_, {});
}

}  // namespace folionix::ui::control
