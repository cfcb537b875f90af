#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace folionix::jobs {

// Lets the interface end a dialog that is still open (at exit, say) from outside the dialog
// thread. A dialog shown by a child process is killed by the parent here; the dialog program's
// own time-out is never used, since some versions of it spin forever instead of ending.
class DialogControl {
public:
    // Ends the dialog now, or as soon as it starts; its thread then reports a failure and hands
    // no answer back.
    void stop();
    bool stopped() const;

    // For back ends that run a child process (leader of its own process group): records it so
    // stop() can kill the group. False (and the
    // child already killed) when stop() came first.
    bool attach_process(pid_t pid);
    // Called once the child has ended but before it is reaped, so its id cannot have been given
    // to another process when stop() signals it.
    void detach_process();

    // For back ends without a process: sleeps until stop() is called.
    void wait_until_stopped();

private:
    mutable std::mutex mutex_;
    std::condition_variable stopped_cv_;
    pid_t pid_ = 0;
    bool stopped_ = false;
};

using SharedDialogControl = std::shared_ptr<DialogControl>;

}  // namespace folionix::jobs
