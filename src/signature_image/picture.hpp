#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codec/rgba.hpp"

namespace folionix::signature_image {

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// A signature picture as the loader gives it: always our own PNG, never the user's file, with
// its pixels decoded once. Both buffers are shared and never change.
struct Picture {
    SharedBytes png;
    SharedBytes rgba;  // width * height * 4 bytes
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// An RGBA image being worked on.
using Rgba = codec::Rgba;

}  // namespace folionix::signature_image
