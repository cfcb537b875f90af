#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "filters/error.hpp"
#include "filters/filter.hpp"

namespace folionix::filters {

// Runs `chain` over `data`, first entry first. `limit` bounds the output of each filter and is
// checked while decoding. Strict decoding fails on any damage; tolerant decoding hands a damaged
// filter's decodable beginning on to the next filter. Exceeding the limit and an unsupported
// filter fail in both modes.
Result<std::vector<std::uint8_t>> decode(std::span<const Filter> chain,
                                         std::span<const std::uint8_t> data, std::uint64_t limit,
                                         bool strict);

}  // namespace folionix::filters
