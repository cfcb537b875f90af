#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace folionix::base {

// Hands the allocator's free pages back to the system. glibc keeps what a large parse freed in
// its per-thread arenas, so after a whole document's parse is dropped the window would otherwise
// stay as large as at its peak. Costs a few milliseconds: call it after such a drop, not per job.
inline void give_back_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace folionix::base
