#pragma once

#include <cstdint>
#include <span>

#include "sign/error.hpp"

namespace folionix::sign {

// Fills the buffer from the system's random source; "no randomness: {}" when it fails. The one
// way the library draws keys, salts and IVs.
Result<void> fill_random(std::span<std::uint8_t> out);

}  // namespace folionix::sign
