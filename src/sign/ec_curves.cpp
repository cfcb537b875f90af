#include "sign/ec_curves.hpp"

#include <openssl/obj_mac.h>

namespace folionix::sign {

std::optional<EcCurve> curve_of(KeyAlgorithm::Kind kind) {
    using Kind = KeyAlgorithm::Kind;
    switch (kind) {
        case Kind::EcdsaP256:
            return EcCurve{NID_X9_62_prime256v1, "prime256v1", "P-256 key", 32, "1.2.840.10045.3.1.7"};
        case Kind::EcdsaP384:
            return EcCurve{NID_secp384r1, "secp384r1", "P-384 key", 48, "1.3.132.0.34"};
        case Kind::EcdsaP521:
            return EcCurve{NID_secp521r1, "secp521r1", "P-521 key", 66, "1.3.132.0.35"};
        case Kind::EcdsaBrainpoolP256r1:
            return EcCurve{NID_brainpoolP256r1, "brainpoolP256r1", "brainpoolP256r1 key", 32,
                           "1.3.36.3.3.2.8.1.1.7"};
        case Kind::EcdsaBrainpoolP384r1:
            return EcCurve{NID_brainpoolP384r1, "brainpoolP384r1", "brainpoolP384r1 key", 48,
                           "1.3.36.3.3.2.8.1.1.11"};
        case Kind::EcdsaBrainpoolP512r1:
            return EcCurve{NID_brainpoolP512r1, "brainpoolP512r1",
                           "brainpoolP512r1 key or signature", 64, "1.3.36.3.3.2.8.1.1.13"};
        default:
            return std::nullopt;
    }
}

std::optional<KeyAlgorithm::Kind> curve_kind(std::string_view oid) {
    using Kind = KeyAlgorithm::Kind;
    for (const Kind kind : {Kind::EcdsaP256, Kind::EcdsaP384, Kind::EcdsaP521,
                            Kind::EcdsaBrainpoolP256r1, Kind::EcdsaBrainpoolP384r1,
                            Kind::EcdsaBrainpoolP512r1}) {
        if (curve_of(kind)->oid == oid) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace folionix::sign
