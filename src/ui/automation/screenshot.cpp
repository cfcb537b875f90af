/*
 * Reads the frame buffer back into an RGBA image with its rows turned top first, and passes such
 * an image to the PNG encoder.
 */
#include "ui/automation/screenshot.hpp"

#include "codec/encode.hpp"

#include <cstring>

#include <GL/gl.h>

namespace folionix::ui {

RgbaImage read_back_frame(std::uint32_t width, std::uint32_t height) {
    RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    // With a height of 0, height - 1 below would wrap to 4294967295.
    if (image.pixels.empty()) {
        return image;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    // OpenGL gives the bottom row first.
    const std::size_t stride = std::size_t{width} * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from both ends inwards; of 5 rows it swaps 0 with 4 and 1 with 3, and row 2
    // stays.
    for (std::uint32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = image.pixels.data() + top * stride;
        std::uint8_t* b = image.pixels.data() + bottom * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return image;
}

std::expected<std::vector<std::uint8_t>, std::string> encode_png(const RgbaImage& rgba) {
    return codec::write_png(rgba.width, rgba.height, rgba.pixels);
}

}  // namespace folionix::ui
