#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace folionix::render {

// Sort key giving the IEEE total order of 32-bit floats (-0 below +0), with every NaN placed
// above everything else. Text geometry can carry NaN from broken fonts; sorts must stay
// well-defined and stable anyway.
inline std::uint32_t total_order_key(float v) {
    if (std::isnan(v)) {
        return 0xFFFFFFFFu;
    }
    const auto bits = std::bit_cast<std::uint32_t>(v);
    return (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
}

inline bool total_less(float a, float b) {
    return total_order_key(a) < total_order_key(b);
}

}  // namespace folionix::render
