#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "crypt/digest.hpp"
#include "sign/bytes.hpp"

namespace folionix::sign {

// Every digest the library computes or recognises; the value is what records and tables store.
enum class DigestAlgorithm : std::uint8_t {
    Sha1,
    Sha224,
    Sha256,
    Sha384,
    Sha512,
    Sha512_224,
    Sha512_256,
    Sha3_224,
    Sha3_256,
    Sha3_384,
    Sha3_512,
    Ripemd160,
};

inline constexpr std::size_t kDigestAlgorithmCount = 12;

// "SHA-256", "SHA-512/224", "RIPEMD-160" ...: shown in validation reports.
std::string_view digest_name(DigestAlgorithm algorithm);
// The dotted OID text.
std::string_view digest_oid(DigestAlgorithm algorithm);
std::size_t digest_output_len(DigestAlgorithm algorithm);
// Only the twelve OID texts exactly as written; no other spelling of the same arcs.
std::optional<DigestAlgorithm> digest_from_oid(std::string_view oid);

// The same algorithm in the crypt library's terms.
crypt::DigestKind crypt_kind(DigestAlgorithm algorithm);

// The digest of the slices' concatenation, each streamed where it lies.
Bytes digest(DigestAlgorithm algorithm, std::span<const ByteView> slices);
Bytes digest(DigestAlgorithm algorithm, ByteView data);

}  // namespace folionix::sign
