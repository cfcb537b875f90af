/*
 * Copies the current OpenGL frame into RGBA bytes with the top row first, and encodes such a
 * picture as a PNG in memory. Reading needs a current OpenGL context on the calling thread, while
 * encoding needs only the picture.
 */
#include "ui/screenshot.hpp"

#include <cstring>

#include <GL/gl.h>
#include <png.h>

namespace folionix::ui {

RgbaImage read_back_frame(std::uint32_t width, std::uint32_t height) {
    RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    // An empty picture needs no reading, and past this point height is at least 1, so height - 1
    // below can't wrap around.
    if (image.pixels.empty()) {
        return image;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    // OpenGL gives the bottom row first.
    const std::size_t stride = std::size_t{width} * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from the outside in; with 5 rows it swaps 0 with 4 and 1 with 3, and the middle
    // row stays.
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
    // libpng takes the buffer's length on faith from width and height: a 2 by 3 picture must hold
    // 24 bytes, or it would read past the end.
    if (rgba.pixels.size() != std::size_t{rgba.width} * rgba.height * 4) {
        return std::unexpected(std::string("the picture's size does not match its pixels"));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = rgba.width;
    image.height = rgba.height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This first pass only works out the byte count and stores it in size; the row stride of 0
    // means rows packed without gaps.
    if (!png_image_write_get_memory_size(image, size, 0, rgba.pixels.data(), 0, nullptr)) {
        return std::unexpected(std::string(image.message));
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.pixels.data(), 0, nullptr)) {
        return std::unexpected(std::string(image.message));
    }
    // The write sets size to the bytes it really produced.
    out.resize(size);
    return out;
}

}  // namespace folionix::ui
