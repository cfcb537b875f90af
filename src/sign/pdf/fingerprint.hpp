#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "sign/bytes.hpp"

namespace folionix::sign::pdf {

// The bytes' stand-in in the validation caches' keys: SHA-256 over 64 evenly spaced slices of at
// most 1 KiB and the length, so a key costs at most 64 KiB of hashing whatever the file's size.
// Two byte strings with the same fingerprint count as the same.
using Fingerprint = std::array<std::uint8_t, 32>;

inline constexpr std::size_t kFingerprintSamples = 64;
inline constexpr std::size_t kFingerprintSampleSize = 1024;

Fingerprint sample_fingerprint(ByteView bytes);

}  // namespace folionix::sign::pdf
