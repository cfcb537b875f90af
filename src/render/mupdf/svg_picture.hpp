#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace folionix::render::mupdf {

// A square picture in straight (not premultiplied) RGBA, four bytes per pixel, rows top down.
struct RgbaSquare {
    int size = 0;
    std::vector<std::uint8_t> rgba;
};

// The SVG text drawn into a square of the given side, its view box stretched to fill it; none
// when the text is no drawable SVG or the side is not between 1 and 1024.
std::optional<RgbaSquare> rasterise_svg(std::string_view svg, int side);

}  // namespace folionix::render::mupdf
