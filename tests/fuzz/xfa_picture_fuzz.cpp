// Reads arbitrary bytes as the picture of an XFA form: the header readers and the PNG and GIF
// decoders may refuse anything but must not crash, and a decoded picture must be exactly the
// size it claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "xfa/picture_decode.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (const auto header = xfa::jpeg_header(bytes)) {
        if (header->width == 0 || header->height == 0)
            std::abort();
    }
    if (auto picture = xfa::decode_picture(bytes)) {
        const std::size_t pixels = std::size_t{picture->width} * picture->height;
        const std::size_t per_pixel = picture->color_space == "DeviceGray" ? 1 : 3;
        if (picture->samples.size() != pixels * per_pixel)
            std::abort();
        if (picture->alpha && picture->alpha->size() != pixels)
            std::abort();
    }
    return 0;
}
