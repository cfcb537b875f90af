#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "crypt/bytes.hpp"

namespace folionix::crypt {

enum class DigestKind : std::uint8_t { Md5, Sha256, Sha384, Sha512 };

inline constexpr std::size_t kMaxDigestSize = 64;

// 16, 32, 48 or 64 bytes.
std::size_t digest_size(DigestKind kind);

// The digest of the concatenated parts, written to the first digest_size(kind) bytes of out
// (which must hold that many).
void digest(DigestKind kind, std::initializer_list<ByteView> parts, std::span<std::uint8_t> out);

inline std::array<std::uint8_t, 16> md5(std::initializer_list<ByteView> parts) {
    std::array<std::uint8_t, 16> out{};
    digest(DigestKind::Md5, parts, out);
    return out;
}

inline std::array<std::uint8_t, 32> sha256(std::initializer_list<ByteView> parts) {
    std::array<std::uint8_t, 32> out{};
    digest(DigestKind::Sha256, parts, out);
    return out;
}

}  // namespace folionix::crypt
