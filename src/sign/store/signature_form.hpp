#pragma once

#include "sign/error.hpp"
#include "sign/key_algorithm.hpp"

namespace folionix::sign::store {

// A key store's signature in the form CMS carries: RSA's PKCS #1 v1.5 bytes as they are, the raw
// r then s of P-256 (64 octets) or P-384 (96 octets) as a DER Ecdsa-Sig-Value, r and s each in
// [1, n - 1]. Other keys are not supported for signing.
Result<Bytes> signature_to_cms(const KeyAlgorithm& public_key, ByteView signature);

}  // namespace folionix::sign::store
