#include "sign/signature_algorithm.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/values.hpp"

namespace folionix::sign {

using Kind = SignatureScheme::Kind;
using D = DigestAlgorithm;

const std::array<SignatureAlgorithmRow, 27> kSignatureAlgorithms = {{
    {Kind::RsaPkcs1v15, D::Sha1, "1.2.840.113549.1.1.5"},
    {Kind::RsaPkcs1v15, D::Sha224, "1.2.840.113549.1.1.14"},
    {Kind::RsaPkcs1v15, D::Sha256, "1.2.840.113549.1.1.11"},
    {Kind::RsaPkcs1v15, D::Sha384, "1.2.840.113549.1.1.12"},
    {Kind::RsaPkcs1v15, D::Sha512, "1.2.840.113549.1.1.13"},
    {Kind::RsaPkcs1v15, D::Sha512_224, "1.2.840.113549.1.1.15"},
    {Kind::RsaPkcs1v15, D::Sha512_256, "1.2.840.113549.1.1.16"},
    {Kind::RsaPkcs1v15, D::Sha3_224, "2.16.840.1.101.3.4.3.13"},
    {Kind::RsaPkcs1v15, D::Sha3_256, "2.16.840.1.101.3.4.3.14"},
    {Kind::RsaPkcs1v15, D::Sha3_384, "2.16.840.1.101.3.4.3.15"},
    {Kind::RsaPkcs1v15, D::Sha3_512, "2.16.840.1.101.3.4.3.16"},
    {Kind::RsaPkcs1v15, D::Ripemd160, "1.3.36.3.3.1.2"},
    {Kind::Ecdsa, D::Sha1, "1.2.840.10045.4.1"},
    {Kind::Ecdsa, D::Sha224, "1.2.840.10045.4.3.1"},
    {Kind::Ecdsa, D::Sha256, "1.2.840.10045.4.3.2"},
    {Kind::Ecdsa, D::Sha384, "1.2.840.10045.4.3.3"},
    {Kind::Ecdsa, D::Sha512, "1.2.840.10045.4.3.4"},
    {Kind::Ecdsa, D::Sha3_224, "2.16.840.1.101.3.4.3.9"},
    {Kind::Ecdsa, D::Sha3_256, "2.16.840.1.101.3.4.3.10"},
    {Kind::Ecdsa, D::Sha3_384, "2.16.840.1.101.3.4.3.11"},
    {Kind::Ecdsa, D::Sha3_512, "2.16.840.1.101.3.4.3.12"},
    // BSI TR-03111: plain r and s, which the verifier takes through its raw-value leniency.
    {Kind::Ecdsa, D::Sha1, "0.4.0.127.0.7.1.1.4.1.1"},
    {Kind::Ecdsa, D::Sha224, "0.4.0.127.0.7.1.1.4.1.2"},
    {Kind::Ecdsa, D::Sha256, "0.4.0.127.0.7.1.1.4.1.3"},
    {Kind::Ecdsa, D::Sha384, "0.4.0.127.0.7.1.1.4.1.4"},
    {Kind::Ecdsa, D::Sha512, "0.4.0.127.0.7.1.1.4.1.5"},
    {Kind::Ecdsa, D::Ripemd160, "0.4.0.127.0.7.1.1.4.1.6"},
}};

namespace {

// The one element inside a PSS parameter member such as [0] { AlgorithmIdentifier }.
Result<der::Element> inner_element(const der::Element& member) {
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
    for (const SignatureAlgorithmRow& row : kSignatureAlgorithms) {
        if (row.oid == oid) {
            return SignatureAlgorithm{SignatureScheme{row.scheme}, row.digest};
        }
    }
    if (oid == kRsaEncryptionOid) {
        return SignatureAlgorithm{SignatureScheme{Kind::RsaPkcs1v15}, std::nullopt};
    }
    if (oid == kEcPublicKeyOid) {
        return SignatureAlgorithm{SignatureScheme{Kind::Ecdsa}, std::nullopt};
    }
    if (oid == kEd25519Oid) {
        return SignatureAlgorithm{SignatureScheme{Kind::Ed25519}, std::nullopt};
    }
    if (oid == kRsaPssOid) {
        const PssParameters pss =
            FOLIONIX_TRY(parse_pss_parameters(parts.size() >= 2 ? &parts[1] : nullptr));
        return SignatureAlgorithm{pss.scheme, pss.hash};
    }
    return std::unexpected(Error::unsupported(fmt::format("signature algorithm {}", oid)));
}

Result<PssParameters> parse_pss_parameters(const der::Element* parameters) {
    PssParameters result;
    result.scheme.kind = Kind::RsaPss;
    result.scheme.salt_length = 20;
    result.scheme.mask_digest = D::Sha1;
    if (parameters == nullptr || parameters->tag != 0x30) {
        return result;
    }
    for (const der::Element& member : FOLIONIX_TRY(der::children(*parameters))) {
        if (member.tag == 0xA0) {
            const der::Element hash = FOLIONIX_TRY(inner_element(member));
            result.hash = FOLIONIX_TRY(parse_hash_algorithm(hash));
        } else if (member.tag == 0xA1) {
            const der::Element mgf = FOLIONIX_TRY(inner_element(member));
            const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(mgf));
            const bool is_mgf1 = !parts.empty() && [&] {
                const auto oid = der::oid_to_string(parts[0]);
                return oid && *oid == kMgf1Oid;
            }();
            if (!is_mgf1) {
                return std::unexpected(
                    Error::unsupported("PSS mask generation function other than MGF1"));
            }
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

std::optional<std::string_view> signature_algorithm_oid(SignatureScheme::Kind scheme,
                                                        DigestAlgorithm digest) {
    for (const SignatureAlgorithmRow& row : kSignatureAlgorithms) {
        if (row.scheme == scheme && row.digest == digest) {
            return row.oid;
        }
    }
    return std::nullopt;
}

}  // namespace folionix::sign
