#pragma once

#include "sign/error.hpp"
#include "sign/key_algorithm.hpp"
#include "sign/notes.hpp"

namespace folionix::sign {

// ECDSA over a digest on the key's curve; "P-256 key" and the like when the key's point cannot
// be used.
Result<bool> verify_ecdsa(const KeyAlgorithm& key, ByteView digest, ByteView signature,
                          Notes& notes);

}  // namespace folionix::sign
