#pragma once

#include <cstddef>
#include <span>

#include "platform/error.hpp"

namespace folionix::platform {

// Fills the buffer from the system's random source (getrandom), retrying short reads.
Result<void> fill_random(std::span<std::byte> out);

}  // namespace folionix::platform
