#pragma once

#include <cstdint>

namespace folionix::platform {

// A 128-bit SipHash key as two 64-bit halves.
struct SipKey {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

// SipHash-1-3 of one 64-bit value fed as its 8 little-endian bytes.
std::uint64_t siphash13_u64(SipKey key, std::uint64_t value);

}  // namespace folionix::platform
