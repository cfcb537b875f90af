#pragma once

#include <optional>

#include "sign/digest.hpp"
#include "sign/error.hpp"
#include "sign/notes.hpp"

namespace folionix::sign {

// RSA public keys above this size are refused.
inline constexpr std::size_t kMaxRsaModulusBits = 8192;

inline constexpr std::string_view kRsaLengthNote =
    "The RSA signature value does not have the length of the key's modulus (leading zero bytes "
    "dropped or added); it was read anyway.";

namespace rsa {

// s^e mod n as exactly the modulus's length of octets; nothing when the value is zero or not
// below the modulus; "RSA key: {}" when the key fails its checks.
Result<std::optional<Bytes>> open_signature(ByteView modulus, ByteView exponent,
                                            ByteView signature, Notes& notes);

// The DER DigestInfo of RFC 8017, with NULL parameters when `null_parameters` is set.
Bytes digest_info(DigestAlgorithm algorithm, ByteView digest, bool null_parameters);

// The MGF1 mask of RFC 8017 B.2.1.
Bytes mgf1(DigestAlgorithm algorithm, ByteView seed, std::size_t length);

}  // namespace rsa

}  // namespace folionix::sign
