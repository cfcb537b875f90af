#include "platform/thread_priority.hpp"

#include <sys/resource.h>
#include <unistd.h>

namespace folionix::platform {

BesideCaller start_beside_caller(pthread_attr_t& attr) {
    BesideCaller out;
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
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBesideWindowNice);
}

}  // namespace folionix::platform
