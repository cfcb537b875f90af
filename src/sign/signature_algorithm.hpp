#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sign/der/element.hpp"
#include "sign/digest.hpp"

namespace folionix::sign {

// How something is signed; the curve of ECDSA comes from the public key.
struct SignatureScheme {
    enum class Kind : std::uint8_t { RsaPkcs1v15, RsaPss, Ecdsa, Ed25519 };

    Kind kind = Kind::RsaPkcs1v15;
    // RsaPss only: the salt length in octets and the hash of MGF1.
    std::uint64_t salt_length = 0;
    DigestAlgorithm mask_digest = DigestAlgorithm::Sha1;

    bool operator==(const SignatureScheme&) const = default;
};

struct SignatureAlgorithm {
    SignatureScheme scheme;
    // The hash the identifier names; absent for rsaEncryption, id-ecPublicKey and Ed25519, whose
    // hash the caller supplies. For RSASSA-PSS the hash of its parameters.
    std::optional<DigestAlgorithm> digest;

    bool operator==(const SignatureAlgorithm&) const = default;
};

// One signature algorithm identifier with a hash, read by the parser and by the signing side.
struct SignatureAlgorithmRow {
    SignatureScheme::Kind scheme;
    DigestAlgorithm digest;
    std::string_view oid;
};

extern const std::array<SignatureAlgorithmRow, 27> SIGNATURE_ALGORITHMS;

inline constexpr std::string_view kRsaEncryptionOid = "1.2.840.113549.1.1.1";
inline constexpr std::string_view kRsaPssOid = "1.2.840.113549.1.1.10";
inline constexpr std::string_view kMgf1Oid = "1.2.840.113549.1.1.8";
inline constexpr std::string_view kEcPublicKeyOid = "1.2.840.10045.2.1";
inline constexpr std::string_view kEd25519Oid = "1.3.101.112";

// A signature AlgorithmIdentifier; its own tag plays no part.
Result<SignatureAlgorithm> parse_signature_algorithm(const der::Element& identifier);

// RSASSA-PSS-params (RFC 4055), or their absence: the scheme and the hash.
struct PssParameters {
    SignatureScheme scheme;
    DigestAlgorithm hash = DigestAlgorithm::Sha1;
};
Result<PssParameters> parse_pss_parameters(const der::Element* parameters);

// A digest AlgorithmIdentifier inside PSS parameters.
Result<DigestAlgorithm> parse_hash_algorithm(const der::Element& identifier);

// The error of an MGF1 identifier without its hash.
Error mgf1_hash_missing();

// The row's OID for a scheme and digest, for naming the program's own signatures.
std::optional<std::string_view> signature_algorithm_oid(SignatureScheme::Kind scheme,
                                                        DigestAlgorithm digest);

}  // namespace folionix::sign
