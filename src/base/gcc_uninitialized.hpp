#pragma once

// GCC 12 at -O2 reports -Wmaybe-uninitialized inside libstdc++'s std::variant and std::optional
// when their copies, moves and comparisons are inlined into a loop or a branch: the members it
// names belong to an alternative the variant does not hold, or to an optional that is empty, and
// are never read. Where a declaration's inlined code draws such a report these two marks silence
// that one diagnostic around it and nothing else. Other compilers have no such option (clang
// would warn about an unknown one), so the marks are empty for them.
#if defined(__GNUC__) && !defined(__clang__)
#define FOLIONIX_GCC_MAYBE_UNINITIALIZED_OFF \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wmaybe-uninitialized\"")
#define FOLIONIX_GCC_MAYBE_UNINITIALIZED_ON _Pragma("GCC diagnostic pop")
#else
#define FOLIONIX_GCC_MAYBE_UNINITIALIZED_OFF
#define FOLIONIX_GCC_MAYBE_UNINITIALIZED_ON
#endif
