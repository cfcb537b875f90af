#pragma once

#include "filters/decode_params.hpp"
#include "filters/filter_kind.hpp"

namespace folionix::filters {

// One entry of a stream's filter chain.
struct Filter {
    FilterKind kind;
    DecodeParams params;

    bool operator==(const Filter&) const = default;
};

}  // namespace folionix::filters
