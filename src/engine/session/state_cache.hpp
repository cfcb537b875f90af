#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <utility>

namespace folionix::engine {

// What was worked out for the last few document states, most recently used first. A state
// serial is never reused for other contents, so an entry stays right for as long as any document
// shows that state (undo brings serials back). Safe to share between threads.
template <typename Value>
class StateCache {
  public:
    static constexpr std::size_t kEntries = 64;

    std::optional<Value> find(std::uint64_t state) {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first != state)
                continue;
            entries_.splice(entries_.begin(), entries_, it);
            return it->second;
        }
        return std::nullopt;
    }

    void store(std::uint64_t state, Value value) {
        std::lock_guard lock(mutex_);
        entries_.emplace_front(state, std::move(value));
        if (entries_.size() > kEntries)
            entries_.pop_back();
    }

  private:
    std::mutex mutex_;
    std::list<std::pair<std::uint64_t, Value>> entries_;
};

}  // namespace folionix::engine
