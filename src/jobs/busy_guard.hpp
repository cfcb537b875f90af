#pragma once

#include <atomic>
#include <memory>

#include "jobs/repaint.hpp"

namespace folionix::jobs {

// True while a native file dialog is open or its answer has not yet been taken over by the
// interface thread. Shared so the dialog thread can clear it when it ends early.
using BusyFlag = std::shared_ptr<std::atomic<bool>>;

BusyFlag make_busy_flag();

// The one test-and-set of the flag: true when the caller may start a dialog (the flag was false and
// is now true), false when another dialog still holds it.
bool try_mark_busy(const BusyFlag& flag);

// Stores false; the interface thread does this for every outcome it takes from the picker queue.
void clear_busy(const BusyFlag& flag);

// Owned by a dialog thread for its whole life. If the thread ends without handing its outcome over
// (it failed, or was never started), dropping the armed guard clears the flag and asks for a
// repaint, so the application never stays locked out of dialogs.
class BusyGuard {
public:
    BusyGuard(BusyFlag flag, RepaintHandle ctx) : flag_(std::move(flag)), ctx_(std::move(ctx)) {}
    ~BusyGuard();

    BusyGuard(BusyGuard&& other) noexcept = default;
    BusyGuard& operator=(BusyGuard&& other) noexcept;
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    // After the outcome has been pushed: the flag stays true until the interface thread drains it.
    void disarm() { flag_.reset(); }

private:
    void release();

    BusyFlag flag_;
    RepaintHandle ctx_;
};

}  // namespace folionix::jobs
