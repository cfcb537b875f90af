#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace folionix::codec {

// The resolution a PNG (pHYs in dots per metre) or JPEG (JFIF density in dots per inch or per
// centimetre) says it was made at, in dots per inch; none when the file states no unit or no
// usable value.
std::optional<double> stored_resolution(std::span<const std::uint8_t> bytes);

}  // namespace folionix::codec
