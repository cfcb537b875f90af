/*
 * Declares the ASCII85 decoder, whose output may not exceed `limit` bytes.
 */
#pragma once

#include <cstdint>
#include <span>

#include "filters/step.hpp"

namespace folionix::filters::ascii85 {

StepResult decode(std::span<const std::uint8_t> data, std::uint64_t limit);

}  // namespace folionix::filters::ascii85
