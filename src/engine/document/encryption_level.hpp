#pragma once

#include <cstdint>

#include "crypt/encryption_settings.hpp"

namespace folionix::engine {

// The cipher of a compatibility level: 0 RC4 40-bit, 1 RC4 128-bit, 2 AES-128, 3 AES-256. A
// level outside the four gets the strongest.
inline crypt::Algorithm encryption_algorithm(std::uint8_t level) {
    switch (level) {
        case 0: return crypt::Algorithm::Rc4Key40;
        case 1: return crypt::Algorithm::Rc4Key128;
        case 2: return crypt::Algorithm::Aes128;
        default: return crypt::Algorithm::Aes256;
    }
}

}  // namespace folionix::engine
