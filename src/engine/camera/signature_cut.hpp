#pragma once

#include <cstdint>
#include <expected>

#include "engine/camera/photo.hpp"
#include "engine/camera/signature_scan.hpp"
#include "signature_image/picture.hpp"

namespace folionix::engine::signature_scan {

// The ink inside the frame cut out of the photo, worked on at most `longest_side` pixels, its
// paper made transparent and handed back as a finished signature picture (our own PNG); a
// higher sensitivity keeps fainter strokes. NoSignature when the frame holds no ink.
std::expected<signature_image::Picture, camera::PhotoError> scan_signature(
    const SignaturePhoto& photo, PixelRect frame, std::uint8_t sensitivity,
    std::uint32_t longest_side);

}  // namespace folionix::engine::signature_scan
