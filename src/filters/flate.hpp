#pragma once

#include <cstdint>
#include <span>

#include "filters/decode_params.hpp"
#include "filters/step.hpp"

namespace folionix::filters::flate {

// Inflates raw deflate data (no header, no checksum) into a buffer that never holds more than
// `limit` + 1 bytes, so that the limit is found while decoding.
StepResult inflate_raw(std::span<const std::uint8_t> data, std::uint64_t limit);

// FlateDecode followed by the predictor of `params`. The zlib header is optional and the Adler-32
// trailer is never checked.
StepResult decode(std::span<const std::uint8_t> data, const DecodeParams& params,
                  std::uint64_t limit);

}  // namespace folionix::filters::flate
