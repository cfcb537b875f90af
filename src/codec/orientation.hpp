#pragma once

#include <cstdint>
#include <span>

#include "codec/rgba.hpp"

namespace folionix::codec {

// The EXIF orientation a JPEG records (1 upright .. 8), 1 when it records none or the bytes
// are not a JPEG with EXIF data.
std::uint8_t exif_orientation(std::span<const std::uint8_t> bytes);

// The picture turned and mirrored so that one stored with `orientation` shows upright.
Rgba apply_orientation(Rgba image, std::uint8_t orientation);

}  // namespace folionix::codec
