#include "filters/decode.hpp"

namespace folionix::filters {

Result<std::vector<std::uint8_t>> decode(std::span<const Filter> chain,
                                         std::span<const std::uint8_t> data, std::uint64_t limit,
                                         bool strict) {
    (void)chain;
    (void)limit;
    (void)strict;
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

}  // namespace folionix::filters
