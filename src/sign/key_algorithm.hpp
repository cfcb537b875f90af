#pragma once

#include <cstdint>
#include <string>

#include "sign/bytes.hpp"

namespace folionix::sign {

// The public key of a certificate or digital ID.
struct KeyAlgorithm {
    enum class Kind : std::uint8_t {
        Rsa,
        EcdsaP256,
        EcdsaP384,
        EcdsaP521,
        EcdsaBrainpoolP256r1,
        EcdsaBrainpoolP384r1,
        EcdsaBrainpoolP512r1,
        Ed25519,
        Unsupported,
    };

    Kind kind = Kind::Unsupported;
    // Rsa: big-endian, without one leading zero octet each.
    Bytes modulus;
    Bytes exponent;
    // Ecdsa*: the SEC 1 encoded point; Ed25519: the 32 key octets.
    Bytes key;
    // Unsupported: what the key is, and the raw SubjectPublicKeyInfo.
    std::string description;
    Bytes spki;

    bool is_ecdsa() const { return kind >= Kind::EcdsaP256 && kind <= Kind::EcdsaBrainpoolP512r1; }

    // "RSA 2048-bit", "ECDSA P-384", "unsupported (...)".
    std::string name() const;

    // The SubjectPublicKeyInfo of the key; an Unsupported key's stored encoding as it is.
    Bytes encode_spki() const;

    bool operator==(const KeyAlgorithm&) const = default;
};

}  // namespace folionix::sign
