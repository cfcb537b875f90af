#pragma once

#include <cstdint>

#include "codec/rgba.hpp"

namespace folionix::engine::camera {

// RGBA pixels resampled to `width` × `height` (each at least 1) with a triangle filter whose
// reach grows with the reduction, rows first and then columns, each channel on its own: a
// smooth reduction that keeps a stroke's soft edge where a box average would step it.
codec::Rgba triangle_resize(const codec::Rgba& image, std::uint32_t width, std::uint32_t height);

}  // namespace folionix::engine::camera
