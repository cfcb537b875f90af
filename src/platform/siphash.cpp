/*
 * Cuts a value into bytes by shifting, lowest first, so the hash doesn't depend on the machine's
 * byte order.
 */
#include "platform/siphash.hpp"

#include <array>

#include "base/siphash.hpp"

namespace folionix::platform {

std::uint64_t siphash13_u64(SipKey key, std::uint64_t value) {
    std::array<std::uint8_t, 8> bytes{};
    for (int b = 0; b < 8; ++b) {
        bytes[b] = static_cast<std::uint8_t>(value >> (8 * b));
    }
    return base::siphash13(key.k0, key.k1, bytes);
}

}  // namespace folionix::platform
