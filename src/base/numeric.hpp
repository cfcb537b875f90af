#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace folionix::base {

// a + b, or the largest value when the sum does not fit (offsets read from damaged files).
inline std::uint64_t add_saturating(std::uint64_t a, std::uint64_t b) {
    std::uint64_t sum;
    return __builtin_add_overflow(a, b, &sum) ? UINT64_MAX : sum;
}

// Converts a double to int64 with saturation: values beyond the range become the nearest bound,
// NaN becomes 0. A plain static_cast is undefined behaviour out of range.
inline std::int64_t saturating_i64(double v) {
    const double two63 = 9223372036854775808.0;  // 2^63, exactly representable
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= two63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (v < -two63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(v);
}

// True when v is finite and has no fractional part.
inline bool is_whole(double v) {
    return std::isfinite(v) && std::trunc(v) == v;
}

}  // namespace folionix::base
