#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace folionix::filters {

// Compresses `data` in the zlib format at level 6. Compressing into memory cannot fail.
std::vector<std::uint8_t> flate_encode(std::span<const std::uint8_t> data);

}  // namespace folionix::filters
