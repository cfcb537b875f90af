/*
 * Names a public key for display and encodes it as a SubjectPublicKeyInfo, choosing by the key's
 * kind which of its fields to read.
 */
#include "sign/key_algorithm.hpp"

#include <fmt/format.h>

#include "sign/der/oid.hpp"
#include "sign/der/writer.hpp"
#include "sign/ec_curves.hpp"
#include "sign/signature_algorithm.hpp"

namespace folionix::sign {

std::string KeyAlgorithm::name() const {
    switch (kind) {
        case Kind::Rsa:
            // Counts whole octets, so 256 give 2048, and a modulus of 2047 bits also reads as
            // 2048.
            return fmt::format("RSA {}-bit", 8 * modulus.size());
        case Kind::EcdsaP256:
            return "ECDSA P-256";
        case Kind::EcdsaP384:
            return "ECDSA P-384";
        case Kind::EcdsaP521:
            return "ECDSA P-521";
        case Kind::EcdsaBrainpoolP256r1:
            return "ECDSA brainpoolP256r1";
        case Kind::EcdsaBrainpoolP384r1:
            return "ECDSA brainpoolP384r1";
        case Kind::EcdsaBrainpoolP512r1:
            return "ECDSA brainpoolP512r1";
        case Kind::Ed25519:
            return "Ed25519";
        case Kind::Unsupported:
            break;
    }
    return fmt::format("unsupported ({})", description);
}

// The kinds differ in their algorithm parameters: RSA has an explicit NULL, ECDSA the OID of its
// curve, and Ed25519 none at all.
Bytes KeyAlgorithm::encode_spki() const {
    Bytes algorithm;
    Bytes subject_key;
    if (kind == Kind::Rsa) {
        algorithm = der::encode_algorithm_identifier(kRsaEncryptionOid, der::encode_null());
        subject_key = der::encode_sequence(
            {der::encode_unsigned_integer(modulus), der::encode_unsigned_integer(exponent)});
    } else if (is_ecdsa()) {
        // The curve is read without a test, so curve_of must know every kind that is_ecdsa
        // accepts.
        algorithm = der::encode_algorithm_identifier(kEcPublicKeyOid,
                                                     der::encode_oid(curve_of(kind)->oid));
        subject_key = key;
    } else if (kind == Kind::Ed25519) {
        algorithm = der::encode_algorithm_identifier(kEd25519Oid);
        subject_key = key;
    } else {
        return spki;
    }
    return der::encode_sequence({algorithm, der::encode_bit_string(subject_key)});
}

}  // namespace folionix::sign
