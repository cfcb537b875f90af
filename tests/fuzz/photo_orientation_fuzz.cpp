// Reads the EXIF orientation of arbitrary bytes and turns a small picture by it, as photos are
// brought upright: nothing may crash, and the turned picture keeps every pixel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "codec/orientation.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t orientation = codec::exif_orientation(std::span(data, size));
    if (orientation < 1 || orientation > 8) std::abort();
    codec::Rgba picture;
    picture.width = 3;
    picture.height = 2;
    picture.pixels.assign(3 * 2 * 4, 0);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<std::uint8_t>(i);
    const codec::Rgba turned = codec::apply_orientation(picture, orientation);
    if (turned.pixels.size() != picture.pixels.size() ||
        std::size_t{turned.width} * turned.height * 4 != turned.pixels.size())
        std::abort();
    return 0;
}
