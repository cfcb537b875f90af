#pragma once

#include <cstddef>
#include <optional>

#include "sign/digest.hpp"
#include "sign/key_algorithm.hpp"
#include "sign/notes.hpp"
#include "sign/signature_algorithm.hpp"

namespace folionix::sign {

inline constexpr std::string_view kEcdsaNotCanonicalNote =
    "The ECDSA signature is not in canonical DER (trailing bytes, padding or a missing sign "
    "byte); it was read anyway.";
inline constexpr std::string_view kEcdsaRawNote =
    "The ECDSA signature is the raw r and s values instead of a DER sequence; it was read anyway.";
inline constexpr std::string_view kRsaNoNullNote =
    "The RSA signature's DigestInfo has no NULL parameter (older signers write it so); it was "
    "read anyway.";

// Checks a signature over a digest (RSA PKCS #1 v1.5 and PSS, ECDSA on six curves): true when
// valid, false when not (a scheme that does not fit the key included), an error for keys that
// cannot be used. `hash` names the algorithm `digest` was computed with; the scheme's own digest
// plays no part. Leniencies used are appended to `notes`, also when the result is not valid.
Result<bool> verify_signature(const KeyAlgorithm& key, const SignatureAlgorithm& algorithm,
                              DigestAlgorithm hash, ByteView digest, ByteView signature,
                              Notes& notes);

// Checks an Ed25519 signature over the message itself, in RFC 8032's strict form.
Result<bool> verify_ed25519(const KeyAlgorithm& key, const SignatureAlgorithm& algorithm,
                            ByteView message, ByteView signature);

// r then s, each `width` octets, from a DER sequence or from raw r || s.
std::optional<Bytes> decode_ecdsa_signature(ByteView signature, std::size_t width, Notes& notes);

// Exactly `width` octets of a big-endian unsigned value, or nothing when it needs more.
std::optional<Bytes> fixed_width_unsigned(ByteView value, std::size_t width);

}  // namespace folionix::sign
