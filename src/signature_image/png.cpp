/*
 * Connects this module to the shared codec: pixels go to its PNG writer, and its errors are
 * translated into the module's own Error.
 */
#include "codec/encode.hpp"
#include "signature_image/codec.hpp"

namespace folionix::signature_image {

std::expected<std::vector<std::uint8_t>, Error> encode_png(const Rgba& rgba) {
    auto png = codec::write_png(rgba.width, rgba.height, rgba.pixels);
    if (!png) {
        return std::unexpected(Error(Error::Kind::Decode, std::move(png.error())));
    }
    return std::move(*png);
}

Error from_codec(const codec::Error& error) {
    switch (error.kind()) {
        case codec::Error::Kind::TooLarge:
            return Error(Error::Kind::TooLarge);
        // Leaves the switch so that the codec's detail is kept; TooLarge needs none, its text
        // being fixed.
        case codec::Error::Kind::Decode:
            break;
    }
    return Error(Error::Kind::Decode, error.detail());
}

}  // namespace folionix::signature_image
