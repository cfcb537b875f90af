#pragma once

#include "sign/bytes.hpp"
#include "sign/error.hpp"

namespace folionix::sign {

// RFC 8032 verification in its strict form: S below the group order, canonical encodings, and
// neither R nor the key of small order. OpenSSL alone accepts the identity key with R the
// identity and S = 0 for any message. "Ed25519 key" when the key is not a point.
Result<bool> verify_ed25519_strict(ByteView key, ByteView message, ByteView signature);

}  // namespace folionix::sign
