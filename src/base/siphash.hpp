/*
 * Hashes a byte message under a 128-bit key passed as two 64-bit halves. The key seeds four state
 * words, each whole group of eight bytes is mixed in by one round, and a final word carries the
 * leftover bytes before the closing rounds fold the state into one value.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <span>

namespace folionix::base {

// SipHash-1-3 (one compression round, three finalisation rounds) of a byte message.
inline std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1,
                               std::span<const std::uint8_t> message) {
    std::uint64_t v0 = 0x736f6d6570736575ull ^ k0;
    std::uint64_t v1 = 0x646f72616e646f6dull ^ k1;
    std::uint64_t v2 = 0x6c7967656e657261ull ^ k0;
    std::uint64_t v3 = 0x7465646279746573ull ^ k1;
    auto round = [&] {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    };
    const std::size_t n = message.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t m = 0;
        for (int b = 0; b < 8; ++b) {
            // Assembled low byte first, so the hash is the same on hosts of either byte order.
            m |= std::uint64_t{message[i + b]} << (8 * b);
        }
        v3 ^= m;
        round();
        v0 ^= m;
    }
    // The top byte holds the length modulo 256, the lower seven the leftover bytes: for 11 bytes,
    // 0x0B on top and bytes 8 to 10 at the bottom.
    std::uint64_t last = std::uint64_t{n & 0xFF} << 56;
    for (int b = 0; i + b < n; ++b) {
        last |= std::uint64_t{message[i + b]} << (8 * b);
    }
    v3 ^= last;
    round();
    v0 ^= last;
    v2 ^= 0xFF;
    round();
    round();
    round();
    return v0 ^ v1 ^ v2 ^ v3;
}

}  // namespace folionix::base
