#pragma once

#include "sign/cms/signed_data.hpp"

namespace folionix::sign::cms {

inline constexpr std::string_view kSha1Note =
    "This signature uses SHA-1, a weak hash algorithm: collisions in it have been demonstrated. It "
    "still validates because many documents signed years ago use it, but it should not be relied "
    "on.";
inline constexpr std::string_view kRipemd160Note =
    "This signature uses RIPEMD-160, a legacy 160-bit hash algorithm that is no longer recommended "
    "for signatures. It still validates, but it should not be relied on.";
inline constexpr std::string_view kHashMismatchNote =
    "The signature algorithm and the SignerInfo's digest algorithm name different hashes; the "
    "signature was made with the SignerInfo's.";

// Whether the SignerInfo's signature was made with the key: over the signed attributes, or over
// `content_digest` when there are none. Weak hashes validate with a note; notes reach `notes`
// only when the result is valid. Comparing the message digest with the content is the caller's.
Result<bool> verify_signer_info(const SignerInfo& signer, const KeyAlgorithm& key,
                                ByteView content_digest, Notes& notes);

}  // namespace folionix::sign::cms
