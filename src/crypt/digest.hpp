#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "crypt/bytes.hpp"

namespace folionix::crypt {

enum class DigestKind : std::uint8_t {
    Md5,
    Sha256,
    Sha384,
    Sha512,
    Sha1,
    Sha224,
    Sha512_224,
    Sha512_256,
    Sha3_224,
    Sha3_256,
    Sha3_384,
    Sha3_512,
    Ripemd160,
};

inline constexpr std::size_t kMaxDigestSize = 64;

// From 16 (MD5) to 64 (SHA-512, SHA3-512) bytes.
std::size_t digest_size(DigestKind kind);
// The input block of the compression function (64 for SHA-256, 128 for SHA-512, the rate of SHA-3).
std::size_t digest_block_size(DigestKind kind);
// "SHA-256", "SHA-512/224", "RIPEMD-160" ...
std::string_view digest_name(DigestKind kind);
// The dotted OID text of the algorithm.
std::string_view digest_oid(DigestKind kind);

// The digest of the concatenated parts, each streamed where it lies, written to the first
// digest_size(kind) bytes of out (which must hold that many).
void digest(DigestKind kind, std::span<const ByteView> parts, std::span<std::uint8_t> out);

inline void digest(DigestKind kind, std::initializer_list<ByteView> parts,
                   std::span<std::uint8_t> out) {
    digest(kind, std::span<const ByteView>(parts.begin(), parts.size()), out);
}

// HMAC (RFC 2104) over the concatenated parts, keys of any length; written like digest.
void hmac(DigestKind kind, ByteView key, std::span<const ByteView> parts,
          std::span<std::uint8_t> out);

// PBKDF2 (RFC 8018) with HMAC over the digest, filling all of out; 0 iterations count as 1.
void pbkdf2(DigestKind kind, ByteView password, ByteView salt, std::uint32_t iterations,
            std::span<std::uint8_t> out);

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
