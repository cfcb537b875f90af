#pragma once

// Everything needed to call the stream-data members of cos::Stream: decode, decode_strict,
// decode_first_filter, filter_chain and new_flate.

#include <cstdint>

#include "cos/error.hpp"
#include "cos/object.hpp"
#include "filters/filter.hpp"

namespace folionix::cos {

// No stream ever decodes to more than this, whatever limit the caller asks for, so that a single
// stream cannot claim unbounded memory.
inline constexpr std::uint64_t kMaxDecodedBytes = 1ull << 30;

}  // namespace folionix::cos
