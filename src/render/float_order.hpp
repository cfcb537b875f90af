#pragma once

#include <algorithm>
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

// std::stable_sort, without its buffer and merge passes when the items are already in order, as
// the glyphs of most lines are (drawn left to right): a stable sort leaves sorted items as they
// are.
template <typename It, typename Less>
void stable_sort_unless_sorted(It first, It last, Less less) {
    if (!std::is_sorted(first, last, less)) {
        std::stable_sort(first, last, less);
    }
}

}  // namespace folionix::render
