#pragma once

#include "signature_image/error.hpp"
#include "signature_image/picture.hpp"

#include <expected>
#include <span>

namespace folionix::signature_image {

// Turns the bytes of a PNG or JPEG file into a signature picture: refuses oversized input,
// scales it down to at most 4 megapixels and 4096 pixels a side and re-encodes it as PNG.
std::expected<Picture, Error> load(std::span<const std::uint8_t> bytes);

}  // namespace folionix::signature_image
