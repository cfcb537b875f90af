#pragma once

#include "sign/digest.hpp"
#include "sign/key_algorithm.hpp"
#include "sign/notes.hpp"
#include "sign/signature_algorithm.hpp"

namespace folionix::sign {

// RSASSA-PKCS1-v1_5 by comparison of the encoded message, with and without NULL parameters.
Result<bool> verify_rsa_pkcs1(const KeyAlgorithm& key, DigestAlgorithm hash, ByteView digest,
                              ByteView signature, Notes& notes);

// RSASSA-PSS (EMSA-PSS-VERIFY of RFC 8017) with MGF1 of the scheme's mask digest.
Result<bool> verify_rsa_pss(const KeyAlgorithm& key, const SignatureScheme& scheme,
                            DigestAlgorithm hash, ByteView digest, ByteView signature,
                            Notes& notes);

}  // namespace folionix::sign
