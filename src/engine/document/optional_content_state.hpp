#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cos/object.hpp"

namespace folionix::engine {

// A group's state byte as print preparation lists them: printed or left off the sheets.
inline constexpr std::uint8_t kLayerPrinted = 0;
inline constexpr std::uint8_t kLayerNotPrinted = 1;

// One optional-content group as print preparation lists it, with its state byte.
struct OcgState {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    std::uint8_t state = 0;
};

// References to the groups in the given state, in list order.
std::vector<cos::Object> ocg_refs_in_state(std::span<const OcgState> groups, std::uint8_t state);

}  // namespace folionix::engine
