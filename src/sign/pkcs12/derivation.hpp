#pragma once

#include <cstdint>

#include "crypt/secret_bytes.hpp"
#include "sign/digest.hpp"
#include "sign/error.hpp"

namespace folionix::sign::pkcs12 {

// Purposes of the PKCS #12 key derivation (its ID byte).
inline constexpr std::uint8_t kKeyId = 1;
inline constexpr std::uint8_t kIvId = 2;
inline constexpr std::uint8_t kMacId = 3;

// The PKCS #12 key derivation (RFC 7292, appendix B.2) of `length` bytes over SHA-1 or SHA-2;
// `password` is already in the kdf_password form. 0 iterations hash once, as 1 does.
crypt::SecretBytes derive_key(DigestAlgorithm digest, ByteView password, ByteView salt,
                              std::uint8_t id, std::uint32_t iterations, std::size_t length);

// PBKDF2 (RFC 8018) with HMAC over SHA-1 or SHA-2; the password bytes are the HMAC key as given.
crypt::SecretBytes pbkdf2(DigestAlgorithm digest, ByteView password, ByteView salt,
                          std::uint32_t iterations, std::size_t length);

// HMAC over the digest: as long as one digest output.
Bytes hmac(DigestAlgorithm digest, ByteView key, ByteView data);

// 16 bytes for a salt or an IV.
Result<Bytes> random_bytes();

}  // namespace folionix::sign::pkcs12
