#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace folionix::render {

// Writes `count` packed RGB triples as opaque RGBA words (bytes R, G, B, 255 in memory). Pages are
// millions of pixels, so this runs sixteen at a time where the processor can shuffle bytes.
void widen_to_opaque_rgba(const std::uint8_t* rgb, std::uint32_t* rgba, std::size_t count);

// The same as a vector, filled without zeroing it first: one handed back earlier when one of the
// right size is kept, else a new one.
std::vector<std::uint32_t> opaque_rgba_pixels(const std::uint8_t* rgb, std::size_t count);

// Hands a page image back once it is no longer needed (uploaded to the screen), so that the next
// page is written into memory already mapped: faulting in a fresh page image of some thousands of
// small pages costs about as much as drawing it. A few are kept; others are freed. Any thread.
void give_back_pixels(std::vector<std::uint32_t> pixels);

}  // namespace folionix::render
