#include "filters/flate_encode.hpp"

namespace folionix::filters {

std::vector<std::uint8_t> flate_encode(std::span<const std::uint8_t> data) {
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

}  // namespace folionix::filters
