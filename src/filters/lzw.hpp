#pragma once

#include <cstdint>
#include <span>

#include "filters/decode_params.hpp"
#include "filters/step.hpp"

namespace folionix::filters::lzw {

// LZWDecode followed by the predictor of `params`.
StepResult decode(std::span<const std::uint8_t> data, const DecodeParams& params,
                  std::uint64_t limit);

}  // namespace folionix::filters::lzw
