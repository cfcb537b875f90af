/*
 * Reads a thread's processor time through its POSIX clock: the thread fetches its own clock id,
 * and the time is later read through that id.
 */
#include "render/thread_clock.hpp"

#include <pthread.h>

namespace folionix::render {

std::optional<ThreadClock> ThreadClock::of_this_thread() {
    clockid_t id;
    if (pthread_getcpuclockid(pthread_self(), &id) != 0) return std::nullopt;
    return ThreadClock(id);
}

std::chrono::nanoseconds ThreadClock::used() const {
    timespec now{};
    if (clock_gettime(id_, &now) != 0) return std::chrono::nanoseconds(0);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace folionix::render
