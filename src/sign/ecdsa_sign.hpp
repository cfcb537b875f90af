#pragma once

#include <optional>

#include "sign/digest.hpp"
#include "sign/error.hpp"
#include "sign/ec_curves.hpp"

namespace folionix::sign {

// The DER Ecdsa-Sig-Value over the message's digest with the secret scalar, its nonce from the
// HMAC-DRBG of RFC 6979 (HMAC over SHA-256 for P-256 and SHA-384 for P-384). s is kept as
// computed, also above n / 2.
Result<Bytes> ecdsa_sign(const EcCurve& curve, ByteView scalar, DigestAlgorithm algorithm,
                         ByteView message);

// The public point of a scalar, uncompressed; nothing when the scalar is zero or not below the
// group order.
std::optional<Bytes> ec_public_point(const EcCurve& curve, ByteView scalar);

}  // namespace folionix::sign
