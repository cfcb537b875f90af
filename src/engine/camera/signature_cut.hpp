#pragma once

#include <cstdint>
#include <expected>

#include "engine/camera/photo.hpp"
#include "engine/camera/signature_scan.hpp"
#include "signature_image/picture.hpp"

namespace folionix::engine::signature_scan {

// The ink separation's stroke scale for a crop `working_width` pixels wide made of a frame
// `frame_width` photo pixels wide: 1.2 % of the photo's longer side, in the crop's pixels, so
// it follows the photo whatever the size of the frame. Reckoned in 32-bit floats.
std::uint32_t scan_background_scale(std::uint32_t working_width, std::uint32_t frame_width,
                                    std::uint32_t photo_side);

// The ink inside the frame cut out of the photo, worked on at most `longest_side` pixels, its
// paper made transparent and handed back as a finished signature picture (our own PNG); a
// higher sensitivity keeps fainter strokes. NoSignature when the frame holds no ink.
std::expected<signature_image::Picture, PhotoError> scan_signature(
    const SignaturePhoto& photo, PixelRect frame, std::uint8_t sensitivity,
    std::uint32_t longest_side);

}  // namespace folionix::engine::signature_scan
