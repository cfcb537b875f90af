#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace folionix::render {

// `count` copies of `word`: the page image a page is drawn into, cleared to its background in
// one pass. One handed back earlier is reused when one of about the right size is kept.
std::vector<std::uint32_t> filled_pixels(std::size_t count, std::uint32_t word);

// Sets every pixel's alpha byte to 255. Drawing composites translucent paint over the opaque
// background with rounding that can leave an alpha of 254; the colours themselves are exact.
void make_opaque(std::uint32_t* pixels, std::size_t count);

// Whether every pixel's alpha byte is 255 (true for none). For the window, which asks it of
// every texture it uploads, a page image at a time on its own thread.
bool all_opaque(const std::uint32_t* pixels, std::size_t count);

// Hands a page image back once it is no longer needed (uploaded to the screen), so that the next
// page is written into memory already mapped: faulting in a fresh page image of some thousands of
// small pages costs about as much as drawing it. A few are kept; others are freed. Any thread.
void give_back_pixels(std::vector<std::uint32_t> pixels);

// Gives the memory of the page images kept for reuse back to the system and its size in bytes
// (each image counted once until it is used again). For a window that has drawn what it shows and
// goes idle: what it holds back for the next pages is then only weight. The images stay kept:
// the next pages are written into them, faulting their memory in again like a fresh image.
std::size_t release_kept_pixels();

}  // namespace folionix::render
