#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "cos/object.hpp"

namespace folionix::create {

// One picture ready to be stored as an image XObject.
struct PreparedImage {
    // ColorSpace, BitsPerComponent and, for encoded data, Filter (and Decode for inverted CMYK).
    cos::Dictionary dictionary;
    // Samples, rows top first (1-bit rows padded to a byte), or the whole file when `encoded`.
    std::vector<std::uint8_t> data;
    // The alpha channel as a grey image: its dictionary and a byte per pixel.
    std::optional<std::pair<cos::Dictionary, std::vector<std::uint8_t>>> soft_mask;
    std::optional<std::vector<std::uint8_t>> icc_profile;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double resolution_x = 72;
    double resolution_y = 72;
    // JPEG or JPEG 2000 file bytes stored as they are.
    bool encoded = false;
};

}  // namespace folionix::create
