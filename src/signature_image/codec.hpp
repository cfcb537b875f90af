#pragma once

#include <cstdint>
#include <expected>
#include <vector>

#include "codec/error.hpp"
#include "signature_image/error.hpp"
#include "signature_image/picture.hpp"

namespace folionix::signature_image {

// A signature picture's PNG form; a failure is a Decode error with the encoder's message.
std::expected<std::vector<std::uint8_t>, Error> encode_png(const Rgba& image);

// A picture decoder's failure as the signature picture reports it.
Error from_codec(const codec::Error& error);

}  // namespace folionix::signature_image
