#pragma once

#include <cstdint>

#include "cos/byte_buffer.hpp"
#include "cos/object.hpp"

namespace folionix::cos {

// Gives the trailer a file identifier when its /ID is not a two-element array: two equal 16-byte
// hexadecimal strings derived from `seed` and a sample of `file_bytes` (at most 8,191 sampled
// bytes plus the last 64, so large files are not hashed whole). The same seed and bytes always
// give the same identifier. A well-formed /ID is left alone.
void ensure_trailer_id(Dictionary& trailer, std::uint64_t seed, ByteView file_bytes);

}  // namespace folionix::cos
