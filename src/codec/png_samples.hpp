#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "codec/error.hpp"

namespace folionix::codec {

// A PNG's first image as 8-bit samples: palettes, low-depth grey and tRNS transparency expanded
// (with an alpha channel where transparency exists), 16-bit samples cut to their high byte.
struct PngSamples {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t channels = 0;  // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
    std::vector<std::uint8_t> samples;  // rows top first, unpadded
    // pHYs in pixels per metre, when its unit is the metre and both values are nonzero.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> pixels_per_metre;
    std::optional<std::vector<std::uint8_t>> icc_profile;  // iCCP, decompressed
};

// Refuses (TooLarge) a picture whose samples would take more than `max_bytes`, before decoding
// any; a buffer that can't be had is a Decode error "not enough memory for this image".
std::expected<PngSamples, Error> decode_png_samples(std::span<const std::uint8_t> bytes,
                                                    std::uint64_t max_bytes);

}  // namespace folionix::codec
