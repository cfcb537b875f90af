/*
 * Reads and writes PNG through libpng's simplified API, with 8-bit RGBA in memory on both sides.
 * Reading parses the header first, checks the dimensions and only then allocates and decodes;
 * writing asks for the size first and then fills a buffer.
 */
#include "signature_image/codec.hpp"
#include "signature_image/limits.hpp"

#include <png.h>

#include <cstring>

namespace folionix::signature_image {

namespace {

// The 64-bit parameters keep the products from wrapping, as the sides are bounded before they are
// multiplied.
bool within_limits(std::uint64_t w, std::uint64_t h) {
    return w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels && w * h * 4 <= kMaxDecodeMemory;
}

}  // namespace

std::expected<Rgba, Error> decode_png(std::span<const std::uint8_t> bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string message = image.message;
        png_image_free(&image);
        return std::unexpected(Error(Error::Kind::Decode, message));
    }
    // Must come before the resize below, since the header alone decides how much memory is
    // allocated.
    if (!within_limits(image.width, image.height) || image.width == 0 || image.height == 0) {
        png_image_free(&image);
        return std::unexpected(Error(Error::Kind::TooLarge));
    }
    image.format = PNG_FORMAT_RGBA;
    Rgba out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(static_cast<std::size_t>(PNG_IMAGE_SIZE(image)));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return std::unexpected(Error(Error::Kind::Decode, message));
    }
    // No png_image_free here: png_image_finish_read has already released the read state.
    return out;
}

std::expected<std::vector<std::uint8_t>, std::string> write_rgba_png(
    std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height) {
    // libpng gets only a pointer and trusts width and height, so a short buffer would be read past
    // its end. A 2 x 3 picture needs exactly 24 bytes; dividing by 4 avoids overflow in the
    // product.
    if (pixels.size() % 4 != 0 || pixels.size() / 4 != std::uint64_t{width} * height) {
        return std::unexpected(std::string("the picture's size does not match its pixels"));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // A libpng macro that takes the addresses of image and size itself; it writes no PNG data,
    // only the size needed.
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) {
        return std::unexpected(std::string(image.message));
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
        return std::unexpected(std::string(image.message));
    }
    // The second call sets size to the bytes actually written.
    out.resize(size);
    return out;
}

std::expected<std::vector<std::uint8_t>, Error> encode_png(const Rgba& rgba) {
    auto png = write_rgba_png(rgba.pixels, rgba.width, rgba.height);
    if (!png) {
        return std::unexpected(Error(Error::Kind::Decode, std::move(png.error())));
    }
    return std::move(*png);
}

}  // namespace folionix::signature_image
