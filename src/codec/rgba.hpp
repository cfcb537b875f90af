#pragma once

#include <cstdint>
#include <vector>

namespace folionix::codec {

// A decoded picture: 8-bit RGBA with straight alpha, rows top first, four bytes a pixel.
struct Rgba {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

}  // namespace folionix::codec
