/*
 * Implements RC4: the key shuffles a 256-byte permutation, which then yields one keystream byte
 * for each data byte to be XORed with. rc4 copies its input and runs the in-place form on the
 * copy.
 */
#include "crypt/rc4.hpp"

#include <array>
#include <utility>

#include "crypt/secret_bytes.hpp"

namespace folionix::crypt {

void rc4_in_place(ByteView key, std::span<std::uint8_t> data) {
    // Without this return, i % key.size() below would divide by zero.
    if (key.empty()) {
        return;
    }
    std::array<std::uint8_t, 256> s;
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<std::uint8_t>(i);
    }
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The key repeats over the 256 steps: with 5 bytes, step 4 uses key[4] and step 5 uses
        // key[0] again. The casts keep the sums modulo 256, as the algorithm requires.
        j = static_cast<std::uint8_t>(j + s[i] + key[i % key.size()]);
        std::swap(s[i], s[j]);
    }
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    for (std::uint8_t& byte : data) {
        a = static_cast<std::uint8_t>(a + 1);
        b = static_cast<std::uint8_t>(b + s[a]);
        std::swap(s[a], s[b]);
        // The swap comes before this lookup, so the keystream byte is read from the updated
        // permutation. XOR with the same keystream undoes itself, which is why one routine serves
        // both directions.
        byte ^= s[static_cast<std::uint8_t>(s[a] + s[b])];
    }
    // The permutation is derived from the key and could continue the keystream, so it is wiped as
    // well.
    cleanse(s.data(), s.size());
}

Bytes rc4(ByteView key, ByteView data) {
    Bytes out(data.begin(), data.end());
    rc4_in_place(key, out);
    return out;
}

}  // namespace folionix::crypt
