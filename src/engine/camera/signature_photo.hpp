#pragma once

#include <cstdint>
#include <vector>

namespace folionix::engine {

// A photographed sheet in 8-bit RGB, rows top first, three bytes a pixel. A loaded photo is
// held shared and never changed (std::shared_ptr<const SignaturePhoto>): turning it swaps the
// reference, so a scan still running keeps the picture it started on.
struct SignaturePhoto {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0;
};

// A rectangle in photo pixels, from the photo's top-left corner.
struct PixelRect {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

}  // namespace folionix::engine
