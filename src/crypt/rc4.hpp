#pragma once

#include <cstdint>
#include <span>

#include "crypt/bytes.hpp"

namespace folionix::crypt {

// The RC4 stream cipher: the same call encrypts and decrypts. An empty key leaves the data as it
// is. Our own, because the platform offers RC4 only among its legacy algorithms.
Bytes rc4(ByteView key, ByteView data);

// The same, applied to the bytes in place (for keys and passwords, which must not be copied).
void rc4_in_place(ByteView key, std::span<std::uint8_t> data);

}  // namespace folionix::crypt
