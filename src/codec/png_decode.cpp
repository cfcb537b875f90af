/*
 * Decodes a PNG held in memory to 8-bit RGBA through libpng's simplified API. The chunk lengths
 * are checked first, then the size in the header, and only then is the pixel buffer allocated and
 * filled.
 */
#include "codec/decode.hpp"
#include "codec/limits.hpp"
#include "codec/png_chunks.hpp"

#include <png.h>

#include <cstring>

namespace folionix::codec {

std::expected<Rgba, Error> decode_png(std::span<const std::uint8_t> bytes) {
    if (!png_chunks_fit(bytes)) return std::unexpected(Error(Error::Kind::Decode, "the PNG data end too soon"));
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string message = image.message;
        png_image_free(&image);
        return std::unexpected(Error(Error::Kind::Decode, message));
    }
    if (!within_decode_limits(image.width, image.height)) {
        png_image_free(&image);
        return std::unexpected(Error(Error::Kind::TooLarge));
    }
    // Asks libpng to convert whatever the file stores to four 8-bit channels; it must be set
    // before PNG_IMAGE_SIZE, which depends on it.
    image.format = PNG_FORMAT_RGBA;
    Rgba out;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(static_cast<std::size_t>(PNG_IMAGE_SIZE(image)));
    // A row stride of 0 means tightly packed rows. On success libpng releases its own state.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        std::string message = image.message;
        png_image_free(&image);
        return std::unexpected(Error(Error::Kind::Decode, message));
    }
    return out;
}

}  // namespace folionix::codec
