#pragma once

#include <pthread.h>
#include <sched.h>

namespace folionix::platform {

// A thread beside the window must not hold the window thread's processor: a thread started on
// the processor its creator runs on takes it for a whole timeslice (4 ms) however low its
// priority, and a keystroke's frame waits that long.

// The processors the creator may use, which the thread takes back once started, and the
// creator's own nice value, which the thread runs below.
struct BesideCaller {
    cpu_set_t allowed{};
    bool known = false;
    int caller_nice = 0;
};

// Sets `attr` so that the thread starts on another of the processors the caller may use than
// the one it runs on now (as it was when there is no other).
BesideCaller start_beside_caller(pthread_attr_t& attr);

// Called first on such a thread: it may run on every processor its creator may use again, and
// gives way to the program's other threads for the processor (a smaller share where it shares
// one with them, never putting off one that wakes).
void give_way_to_window(const BesideCaller& started);

// How far below its creator such a thread runs: 5 nice steps weigh a third of the creator's
// share where both run on one processor, so the window keeps three quarters of it, and the work
// still moves on at a machine's full load.
inline constexpr int kBesideWindowNice = 5;

// The nice value such a thread takes. It is counted from the creator's own, not from 0: a program
// started under `nice -n 5` would otherwise run its window and the work beside it alike.
int beside_window_nice(int caller_nice);

}  // namespace folionix::platform
