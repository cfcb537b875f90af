#pragma once

#include <time.h>

#include <chrono>
#include <optional>

namespace folionix::render {

// The processor time one thread has used, readable from any thread while it runs. A page's time
// limit counts this, not the time on the wall: a job that waits for a reading of the document,
// or for a processor on a busy machine, has not yet done the work the limit bounds.
class ThreadClock {
public:
    // The calling thread's clock; none where the system gives threads no clock of their own.
    static std::optional<ThreadClock> of_this_thread();

    // The processor time used so far; zero once the thread has ended or the clock can't be read.
    std::chrono::nanoseconds used() const;

private:
    explicit ThreadClock(clockid_t id) : id_(id) {}
    clockid_t id_;
};

}  // namespace folionix::render
