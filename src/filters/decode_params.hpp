#pragma once

#include <cstdint>

namespace folionix::filters {

// The decode parameters of one filter, as read from /DecodeParms. They arrive unchecked: the
// predictor validates the four it uses, and LZW reads only whether early_change is zero.
struct DecodeParams {
    std::int64_t predictor = 1;
    std::int64_t colors = 1;
    std::int64_t bits_per_component = 8;
    std::int64_t columns = 1;
    std::int64_t early_change = 1;

    bool operator==(const DecodeParams&) const = default;
};

}  // namespace folionix::filters
