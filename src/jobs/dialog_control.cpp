/*
 * Ends a dialog from another thread; stop() and attach_process() share one mutex, so whichever
 * comes second kills the process group.
 */
#include "jobs/dialog_control.hpp"

#include <signal.h>

namespace folionix::jobs {

void DialogControl::stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    // With no child the pid is 0, and kill(0) would signal the application's own group.
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);  // the dialog's whole process group
    }
    stopped_cv_.notify_all();
}

bool DialogControl::stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

bool DialogControl::attach_process(pid_t pid) {
    std::lock_guard lock(mutex_);
    pid_ = pid;
    if (stopped_) {
        ::kill(-pid, SIGKILL);
        return false;
    }
    return true;
}

void DialogControl::detach_process() {
    std::lock_guard lock(mutex_);
    pid_ = 0;
}

void DialogControl::wait_until_stopped() {
    std::unique_lock lock(mutex_);
    stopped_cv_.wait(lock, [this] { return stopped_; });
}

}  // namespace folionix::jobs
