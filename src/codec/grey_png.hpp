#pragma once

#include <cstdint>
#include <span>

#include "codec/encode.hpp"

namespace folionix::codec {

// 8-bit grey PNG (one byte a pixel), fast compression, each row filtered as write_png does.
EncodedPicture write_grey_png(std::uint32_t width, std::uint32_t height,
                              std::span<const std::uint8_t> grey);

}  // namespace folionix::codec
