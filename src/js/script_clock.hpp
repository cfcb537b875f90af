#pragma once

#include <chrono>

namespace folionix::js {

// A build with the sanitizers runs a script several times slower than the product does: the
// clock a script runs under stretches by as much as the window tests' bounds do there, so that
// a script answering well within its limit in the product answers in that build too, under
// load. The limit a refusal names stays the one that was set.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kScriptClockStretch = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int kScriptClockStretch = 4;
#else
inline constexpr int kScriptClockStretch = 1;
#endif
#else
inline constexpr int kScriptClockStretch = 1;
#endif

// How long a run given `limit` may take on this build's clock.
template <class Rep, class Period>
constexpr std::chrono::duration<Rep, Period> on_script_clock(
    std::chrono::duration<Rep, Period> limit) {
    return limit * kScriptClockStretch;
}

}  // namespace folionix::js
