#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace folionix::base {

// Asks the system to back a large, not yet touched range with 2 MiB pages. Filling fresh memory
// costs one page fault per 4 KiB page, and on virtual machines a fault is dear: reading an
// 84 MB file into new memory took about 0.45 s in small pages and 0.04 s in large ones. Only
// the whole 2 MiB pages inside the range are advised; a refusal (no transparent huge pages)
// changes nothing but the speed.
inline void prefer_huge_pages(void* start, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(huge - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}

}  // namespace folionix::base
