#include "ui/automation/link.hpp"

#include <utility>

namespace folionix::ui::control {

std::uint32_t queue_input(Shared& shared, std::vector<InputBatch> batches) {
    const auto frames = static_cast<std::uint32_t>(batches.size() + 1);
    std::lock_guard lock(shared.mutex);
    for (auto& batch : batches) {
        shared.input.push_back(std::move(batch));
    }
    return frames;
}

std::uint64_t frames_delivered(Shared& shared) {
    std::lock_guard lock(shared.mutex);
    return shared.delivered;
}

void RequestQueue::push(Request request) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(request));
}

std::deque<Request> RequestQueue::take_all() {
    std::lock_guard lock(mutex_);
    return std::exchange(queue_, {});
}

}  // namespace folionix::ui::control
