#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

// Pictures of the window for automation: the read-back of the frame before its buffer swap and
// the PNG form that the reply carries.
namespace folionix::ui {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // rows top first, 4 bytes a pixel
};

// Reads the current frame buffer (the back buffer while the frame is not yet swapped) of the
// given size in physical pixels; needs a current OpenGL context.
RgbaImage read_back_frame(std::uint32_t width, std::uint32_t height);

// 8-bit RGBA PNG; the error is the encoder's own message.
std::expected<std::vector<std::uint8_t>, std::string> encode_png(const RgbaImage& image);

}  // namespace folionix::ui
