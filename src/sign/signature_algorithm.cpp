/*
 * Maps signature AlgorithmIdentifiers to a scheme and digest and back, with one table serving both
 * directions. Parsing turns the first child into dotted text, tries the table, then the
 * identifiers that carry no hash of their own, and hands RSASSA-PSS parameters to a separate
 * parser that starts from defaults and overrides them member by member. An identifier without
 * children is malformed, while a readable OID that is not known is unsupported.
 */
#include "sign/signature_algorithm.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/values.hpp"

namespace folionix::sign {

using SchemeKind = SignatureScheme::Kind;


// The reverse lookup takes the first match, so the order of rows matters: ECDSA with SHA-256 gives
// 1.2.840.10045.4.3.2 and not the BSI row further down. ECDSA with RIPEMD-160 has only its BSI row
// and gives that one. The row count is repeated in the header's declaration, so a new row means
// changing both.
const std::array<SignatureAlgorithmRow, 27> SIGNATURE_ALGORITHMS = {{
    {SchemeKind::RsaPkcs1v15, DigestAlgorithm::Sha1, "1.2.840.113549.1.1.5"},
    {SchemeKind::RsaPkcs1v15, DigestAlgorithm::Sha224, "1.2.840.113549.1.1.14"},
    {SchemeKind::RsaPkcs1v15, DigestAlgorithm::Sha256, "1.2.840.113549.1.1.11"},
    {SchemeKind::RsaPkcs1v15, DigestAlgorithm::Sha384, "1.2.840.113549.1.1.12"},
    {SchemeKind::RsaPkcs1v15, DigestAlgorithm::Sha512, "1.2.840.113549.1.1.13"},
    {SchemeKind::RsaPkcs1v15, DigestAlgorithm::Sha512_224, "1.2.840.113549.1.1.15"},
    {SchemeKind::RsaPkcs1v15, DigestAlgorithm::Sha512_256, "1.2.840.113549.1.1.16"},
    {SchemeKind::RsaPkcs1v15, DigestAlgorithm::Sha3_224, "2.16.840.1.101.3.4.3.13"},
    {SchemeKind::RsaPkcs1v15, DigestAlgorithm::Sha3_256, "2.16.840.1.101.3.4.3.14"},
    {SchemeKind::RsaPkcs1v15, DigestAlgorithm::Sha3_384, "2.16.840.1.101.3.4.3.15"},
    {SchemeKind::RsaPkcs1v15, DigestAlgorithm::Sha3_512, "2.16.840.1.101.3.4.3.16"},
    {SchemeKind::RsaPkcs1v15, DigestAlgorithm::Ripemd160, "1.3.36.3.3.1.2"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha1, "1.2.840.10045.4.1"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha224, "1.2.840.10045.4.3.1"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha256, "1.2.840.10045.4.3.2"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha384, "1.2.840.10045.4.3.3"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha512, "1.2.840.10045.4.3.4"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha3_224, "2.16.840.1.101.3.4.3.9"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha3_256, "2.16.840.1.101.3.4.3.10"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha3_384, "2.16.840.1.101.3.4.3.11"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha3_512, "2.16.840.1.101.3.4.3.12"},
    // BSI TR-03111: plain r and s, which the verifier takes through its raw-value leniency.
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha1, "0.4.0.127.0.7.1.1.4.1.1"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha224, "0.4.0.127.0.7.1.1.4.1.2"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha256, "0.4.0.127.0.7.1.1.4.1.3"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha384, "0.4.0.127.0.7.1.1.4.1.4"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Sha512, "0.4.0.127.0.7.1.1.4.1.5"},
    {SchemeKind::Ecdsa, DigestAlgorithm::Ripemd160, "0.4.0.127.0.7.1.1.4.1.6"},
}};

namespace {

// The one element inside a PSS parameter member such as [0] { AlgorithmIdentifier }.
Result<der::Element> inner_element(const der::Element& member) {
    // The member's ber flag is passed on, so the inner element is read under the same setting as
    // the one around it.
    const der::ReadResult read = FOLIONIX_TRY(der::read_element(member.content, member.ber));
    if (!read.rest.empty()) {
        return std::unexpected(Error::malformed("trailing bytes after DER element"));
    }
    return read.element;
}

}  // namespace

Result<SignatureAlgorithm> parse_signature_algorithm(const der::Element& identifier) {
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(identifier));
    if (parts.empty()) {
        return std::unexpected(Error::malformed("empty algorithm"));
    }
    const std::string oid = FOLIONIX_TRY(der::oid_to_string(parts[0]));
    // A hit here ignores whatever follows the OID, so NULL and absent parameters give the same
    // result.
    for (const SignatureAlgorithmRow& row : SIGNATURE_ALGORITHMS) {
        if (row.oid == oid) {
            return SignatureAlgorithm{SignatureScheme{row.scheme}, row.digest};
        }
    }
    if (oid == kRsaEncryptionOid) {
        return SignatureAlgorithm{SignatureScheme{SchemeKind::RsaPkcs1v15}, std::nullopt};
    }
    if (oid == kEcPublicKeyOid) {
        return SignatureAlgorithm{SignatureScheme{SchemeKind::Ecdsa}, std::nullopt};
    }
    if (oid == kEd25519Oid) {
        return SignatureAlgorithm{SignatureScheme{SchemeKind::Ed25519}, std::nullopt};
    }
    // An identifier of the OID alone passes null, which gives the defaults. The message hash goes
    // into the result's digest, while the MGF1 hash and the salt length stay in the scheme.
    if (oid == kRsaPssOid) {
        const PssParameters pss =
            FOLIONIX_TRY(parse_pss_parameters(parts.size() >= 2 ? &parts[1] : nullptr));
        return SignatureAlgorithm{pss.scheme, pss.hash};
    }
    return std::unexpected(Error::unsupported(fmt::format("signature algorithm {}", oid)));
}

// Starts from the defaults of SHA-1, MGF1 with SHA-1 and a 20-octet salt, so a member that is left
// out keeps its default. Parameters holding just a [2] with the value 32 change the salt length
// alone. If a tag comes twice, the later member wins.
Result<PssParameters> parse_pss_parameters(const der::Element* parameters) {
    PssParameters result;
    result.scheme.kind = SchemeKind::RsaPss;
    result.scheme.salt_length = 20;
    result.scheme.mask_digest = DigestAlgorithm::Sha1;
    // Anything but a SEQUENCE, a NULL for example, counts as absent parameters and not as an
    // error.
    if (parameters == nullptr || parameters->tag != 0x30) {
        return result;
    }
    for (const der::Element& member : FOLIONIX_TRY(der::children(*parameters))) {
        // 0xA0, 0xA1 and 0xA2 are the constructed context tags [0], [1] and [2]; each wraps one
        // whole element, which has to be unwrapped before it is read.
        if (member.tag == 0xA0) {
            const der::Element hash = FOLIONIX_TRY(inner_element(member));
            result.hash = FOLIONIX_TRY(parse_hash_algorithm(hash));
        } else if (member.tag == 0xA1) {
            const der::Element mgf = FOLIONIX_TRY(inner_element(member));
            const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(mgf));
            // The empty test comes first because the lambda reads parts[0]. An OID that cannot be
            // read counts as not being MGF1, so it is reported as unsupported and its own error is
            // dropped.
            const bool is_mgf1 = !parts.empty() && [&] {
                const auto oid = der::oid_to_string(parts[0]);
                return oid && *oid == kMgf1Oid;
            }();
            if (!is_mgf1) {
                return std::unexpected(
                    Error::unsupported("PSS mask generation function other than MGF1"));
            }
            // The SHA-1 default covers only a missing [1] member. Once MGF1 is named, its hash has
            // to be there too.
            if (parts.size() < 2) {
                return std::unexpected(mgf1_hash_missing());
            }
            result.scheme.mask_digest = FOLIONIX_TRY(parse_hash_algorithm(parts[1]));
        } else if (member.tag == 0xA2) {
            const der::Element salt = FOLIONIX_TRY(inner_element(member));
            result.scheme.salt_length = FOLIONIX_TRY(der::read_small_uint(salt));
        }
        // The trailerField and anything else are skipped unchecked.
    }
    return result;
}

// Reads the OID and ignores the hash's own parameters, so a NULL after it makes no difference.
Result<DigestAlgorithm> parse_hash_algorithm(const der::Element& identifier) {
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(identifier));
    if (parts.empty()) {
        return std::unexpected(Error::malformed("PSS hash"));
    }
    const std::string oid = FOLIONIX_TRY(der::oid_to_string(parts[0]));
    const std::optional<DigestAlgorithm> algorithm = digest_from_oid(oid);
    if (!algorithm) {
        return std::unexpected(Error::unsupported(fmt::format("digest {}", oid)));
    }
    return *algorithm;
}

Error mgf1_hash_missing() { return Error::malformed("MGF1 hash"); }

// Schemes without rows, RSASSA-PSS and Ed25519, give nothing for every digest. The returned view
// points at a string literal and stays valid for the whole run.
std::optional<std::string_view> signature_algorithm_oid(SignatureScheme::Kind scheme,
                                                        DigestAlgorithm digest) {
    for (const SignatureAlgorithmRow& row : SIGNATURE_ALGORITHMS) {
        if (row.scheme == scheme && row.digest == digest) {
            return row.oid;
        }
    }
    return std::nullopt;
}

}  // namespace folionix::sign
