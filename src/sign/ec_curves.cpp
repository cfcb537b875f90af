#include "sign/ec_curves.hpp"

#include <openssl/obj_mac.h>

namespace folionix::sign {

std::optional<EcCurve> curve_of(KeyAlgorithm::Kind kind) {
    using Kind = KeyAlgorithm::Kind;
    switch (kind) {
        case Kind::EcdsaP256:
            return EcCurve{NID_X9_62_prime256v1, "prime256v1", "P-256 key", 32};
        case Kind::EcdsaP384:
            return EcCurve{NID_secp384r1, "secp384r1", "P-384 key", 48};
        case Kind::EcdsaP521:
            return EcCurve{NID_secp521r1, "secp521r1", "P-521 key", 66};
        case Kind::EcdsaBrainpoolP256r1:
            return EcCurve{NID_brainpoolP256r1, "brainpoolP256r1", "brainpoolP256r1 key", 32};
        case Kind::EcdsaBrainpoolP384r1:
            return EcCurve{NID_brainpoolP384r1, "brainpoolP384r1", "brainpoolP384r1 key", 48};
        case Kind::EcdsaBrainpoolP512r1:
            return EcCurve{NID_brainpoolP512r1, "brainpoolP512r1",
                           "brainpoolP512r1 key or signature", 64};
        default:
            return std::nullopt;
    }
}

}  // namespace folionix::sign
