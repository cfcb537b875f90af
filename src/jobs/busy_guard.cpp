/*
 * Implements the busy flag as an atomic exchange, and the guard that clears it when dropped while
 * still armed.
 */
#include "jobs/busy_guard.hpp"

namespace folionix::jobs {

BusyFlag make_busy_flag() { return std::make_shared<std::atomic<bool>>(false); }

bool try_mark_busy(const BusyFlag& flag) {
    return !flag->exchange(true, std::memory_order_seq_cst);
}

void clear_busy(const BusyFlag& flag) { flag->exchange(false, std::memory_order_seq_cst); }

BusyGuard::~BusyGuard() { release(); }

BusyGuard& BusyGuard::operator=(BusyGuard&& other) noexcept {
    if (this != &other) {
        release();
        flag_ = std::move(other.flag_);
        ctx_ = std::move(other.ctx_);
    }
    return *this;
}

void BusyGuard::release() {
    // Moving the flag out disarms the guard, so a second release does nothing. Clearing comes
    // before the repaint request.
    if (BusyFlag flag = std::move(flag_)) {
        clear_busy(flag);
        request_repaint(ctx_);
    }
    ctx_.reset();
}

}  // namespace folionix::jobs
