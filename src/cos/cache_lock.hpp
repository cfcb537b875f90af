#pragma once

#include <mutex>
#include <type_traits>

#include "cos/error.hpp"

namespace folionix::cos {

// The mutex of one cache. A section that ends by an exception (which leaves the map possibly
// half changed) marks the lock failed, and every later user gets LockPoisoned instead of
// reading that map.
class CacheLock {
public:
    template <typename F>
    auto run(F&& section) -> Result<std::invoke_result_t<F>> {
        std::lock_guard lock(mutex_);
        if (failed_) {
            return std::unexpected(Error::lock_poisoned());
        }
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
                section();
                return {};
            } else {
                return section();
            }
        } catch (...) {
            failed_ = true;
            throw;
        }
    }

private:
    std::mutex mutex_;
    bool failed_ = false;
};

}  // namespace folionix::cos
