#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace folionix::render {

// Writes `count` packed RGB triples as opaque RGBA words (bytes R, G, B, 255 in memory). Pages are
// millions of pixels, so this runs sixteen at a time where the processor can shuffle bytes.
void widen_to_opaque_rgba(const std::uint8_t* rgb, std::uint32_t* rgba, std::size_t count);

// The same as a new vector, filled without zeroing it first.
std::vector<std::uint32_t> opaque_rgba_pixels(const std::uint8_t* rgb, std::size_t count);

}  // namespace folionix::render
