#pragma once

#include <cstdint>

namespace folionix::codec {

// Decoding bounds, checked against the header before any pixel is allocated: a hostile header
// must not make us allocate more than this. Error::Kind::TooLarge names them.
inline constexpr std::uint32_t kMaxSide = 8192;
inline constexpr std::uint64_t kMaxPixels = 32u << 20;
inline constexpr std::uint64_t kMaxDecodeMemory = 128u << 20;

// Whether a picture of this size may be decoded.
constexpr bool within_decode_limits(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels && width * height * 4 <= kMaxDecodeMemory;
}

}  // namespace folionix::codec
