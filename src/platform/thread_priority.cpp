#include "platform/thread_priority.hpp"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace folionix::platform {

namespace {

// The calling thread's nice value; 0 where the system does not say (-1 is a value, so errno tells).
int own_nice() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return errno == 0 ? nice : 0;
}

// The weakest nice value Linux gives a thread.
constexpr int kLeastNice = 19;

}  // namespace

int beside_window_nice(int caller_nice) {
    return std::min(caller_nice + kBesideWindowNice, kLeastNice);
}

BesideCaller start_beside_caller(pthread_attr_t& attr) {
    BesideCaller out;
    out.caller_nice = own_nice();
    if (sched_getaffinity(0, sizeof out.allowed, &out.allowed) != 0) return out;
    out.known = true;
    const int here = sched_getcpu();
    if (here < 0 || !CPU_ISSET(here, &out.allowed)) return out;
    cpu_set_t elsewhere = out.allowed;
    CPU_CLR(here, &elsewhere);
    if (CPU_COUNT(&elsewhere) > 0) (void)pthread_attr_setaffinity_np(&attr, sizeof elsewhere, &elsewhere);
    return out;
}

void give_way_to_window(const BesideCaller& started) {
    // Best effort throughout: a system that refuses leaves the thread as it was.
    if (started.known) (void)sched_setaffinity(0, sizeof started.allowed, &started.allowed);
    sched_param param{};
    (void)sched_setscheduler(0, SCHED_BATCH, &param);
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()),
                      beside_window_nice(started.caller_nice));
}

}  // namespace folionix::platform
