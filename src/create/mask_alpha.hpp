#pragma once

#include <cstdint>
#include <optional>

#include "cos/document.hpp"

namespace folionix::create {

// The mask picture of an exported image (its /SMask, or a stencil /Mask) as one opacity byte
// per pixel of the image, `width` × `height`, stretched or shrunk when the mask has another
// size. A mask that can't be read gives nothing: the image is then exported without it.
std::optional<cos::Bytes> decode_mask_alpha(const cos::Document& document, const cos::Stream& mask,
                                            std::uint64_t width, std::uint64_t height);

}  // namespace folionix::create
