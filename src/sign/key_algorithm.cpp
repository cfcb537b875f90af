#include "sign/key_algorithm.hpp"

#include <fmt/format.h>

namespace folionix::sign {

std::string KeyAlgorithm::name() const {
    switch (kind) {
        case Kind::Rsa:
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

}  // namespace folionix::sign
