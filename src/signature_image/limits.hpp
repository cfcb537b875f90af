#pragma once

#include <cstdint>

namespace folionix::signature_image {

// Input files and the re-encoded PNG: a signature never needs more.
inline constexpr std::uint64_t kMaxFileBytes = 4u << 20;
// Decoding bounds are the picture decoders' (codec/limits.hpp).
// What is kept: at most 4 megapixels and 4096 pixels on the longer side.
inline constexpr std::uint64_t kMaxKeptPixels = 4u << 20;
inline constexpr std::uint32_t kMaxKeptSide = 4096;

}  // namespace folionix::signature_image
