#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace folionix::compare {

// RGBA pixels, rows top first without padding; the byte count need not match the size.
struct RgbaImage {
    std::span<const std::uint8_t> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// In pixels of the first image; x1 and y1 are exclusive.
struct PixelBox {
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const PixelBox&) const = default;
};

// Where two renderings of a page differ by more than `tolerance` in red, green or blue: changed
// 8 × 8 cells, those at most one unchanged cell apart joined into one box. The second image is
// sampled onto the first one's grid.
std::vector<PixelBox> diff_page_images(const RgbaImage& first, const RgbaImage& second,
                                       std::uint8_t tolerance);

}  // namespace folionix::compare
