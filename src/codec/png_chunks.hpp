#pragma once

#include <cstdint>
#include <span>

namespace folionix::codec {

// Whether every chunk up to IEND lies inside the file. libpng allocates a text chunk's stated
// length before reading it, so a hostile length would cost gigabytes only to end in a read error;
// a file whose chunks run past its end is refused before libpng sees it.
bool png_chunks_fit(std::span<const std::uint8_t> bytes);

}  // namespace folionix::codec
