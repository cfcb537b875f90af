#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace folionix::jobs {

// One result at a time: the worker stores (replacing an older value nobody took), the interface
// thread takes. Copies share the slot.
template <typename T>
class SharedSlot {
public:
    SharedSlot() : state_(std::make_shared<State>()) {}

    void store(T value) {
        std::lock_guard lock(state_->mutex);
        state_->value = std::move(value);
    }

    // Never waits for a value; empty when nothing has arrived since the last take.
    std::optional<T> take() {
        std::lock_guard lock(state_->mutex);
        return std::exchange(state_->value, std::nullopt);
    }

private:
    struct State {
        std::mutex mutex;
        std::optional<T> value;
    };
    std::shared_ptr<State> state_;
};

}  // namespace folionix::jobs
