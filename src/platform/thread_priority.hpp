#pragma once

#include <pthread.h>
#include <sched.h>

namespace folionix::platform {

// A thread beside the window must not hold the window thread's processor: a thread started on
// the processor its creator runs on takes it for a whole timeslice (4 ms) however low its
// priority, and a keystroke's frame waits that long.

// The processors the creator may use, which the thread takes back once started.
struct BesideCaller {
    cpu_set_t allowed{};
    bool known = false;
};

// Sets `attr` so that the thread starts on another of the processors the caller may use than
// the one it runs on now (as it was when there is no other).
BesideCaller start_beside_caller(pthread_attr_t& attr);

// Called first on such a thread: it may run on every processor its creator may use again, and
// gives way to the program's other threads for the processor (a smaller share where it shares
// one with them, never putting off one that wakes).
void give_way_to_window(const BesideCaller& started);

// The nice value such a thread runs at: 5 weighs a third of the window thread's 0 where both
// run on one processor, so the window keeps three quarters of it, and the work still moves on
// at a machine's full load.
inline constexpr int kBesideWindowNice = 5;

}  // namespace folionix::platform
