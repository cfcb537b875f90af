#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The sanitizers' allocator replaces glibc's: its arenas are not glibc's to trim, and trimming
// them from another thread has crashed inside malloc_trim.
#if defined(__SANITIZE_ADDRESS__)
#define FOLIONIX_FOREIGN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FOLIONIX_FOREIGN_ALLOCATOR 1
#endif
#endif

namespace folionix::base {

// Hands the allocator's free pages back to the system. glibc keeps what a large parse freed in
// its per-thread arenas, so after a whole document's parse is dropped the window would otherwise
// stay as large as at its peak. Costs a few milliseconds: call it after such a drop, not per job.
inline void give_back_free_memory() {
#if defined(__GLIBC__) && !defined(FOLIONIX_FOREIGN_ALLOCATOR)
    malloc_trim(0);
#endif
}

// Gives every block of 128 KiB or more a mapping of its own, unmapped when it is freed. glibc
// otherwise raises that bound to the largest mapped block freed so far (up to 32 MiB): a large
// document's parse and page jobs then free their big vectors into thread heaps, where the small
// blocks still live among them keep their pages resident past malloc_trim (9 MiB of the window
// with big.pdf open). Call it once, before the threads start.
inline void map_large_blocks_apart() {
#if defined(__GLIBC__) && !defined(FOLIONIX_FOREIGN_ALLOCATOR)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace folionix::base
