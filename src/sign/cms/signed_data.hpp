#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sign/der/time.hpp"
#include "sign/digest.hpp"
#include "sign/notes.hpp"
#include "sign/signature_algorithm.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign::cms {

inline constexpr std::string_view kSignedDataOid = "1.2.840.113549.1.7.2";
inline constexpr std::string_view kDataOid = "1.2.840.113549.1.7.1";
inline constexpr std::string_view kContentTypeOid = "1.2.840.113549.1.9.3";
inline constexpr std::string_view kMessageDigestOid = "1.2.840.113549.1.9.4";
inline constexpr std::string_view kSigningTimeOid = "1.2.840.113549.1.9.5";
inline constexpr std::string_view kSigningCertificateOid = "1.2.840.113549.1.9.16.2.12";
inline constexpr std::string_view kSigningCertificateV2Oid = "1.2.840.113549.1.9.16.2.47";
inline constexpr std::string_view kTimestampTokenOid = "1.2.840.113549.1.9.16.2.14";

inline constexpr std::string_view kBerNote =
    "The signature is BER-encoded (indefinite lengths) rather than DER; it was read leniently.";
inline constexpr std::string_view kSegmentedContentNote =
    "The signed content is a constructed (segmented) OCTET STRING, as BER allows; it was read "
    "anyway.";

struct IssuerAndSerialNumber {
    Bytes issuer;  // the whole Name encoding
    Bytes serial;  // the INTEGER's content as stored
    bool operator==(const IssuerAndSerialNumber&) const = default;
};

struct SubjectKeyIdentifier {
    Bytes key_id;
    bool operator==(const SubjectKeyIdentifier&) const = default;
};

using SignerId = std::variant<IssuerAndSerialNumber, SubjectKeyIdentifier>;

struct SignerInfo {
    SignerId sid;
    DigestAlgorithm digest_algorithm = DigestAlgorithm::Sha256;
    // The signed attributes as a definite-length SET (0x31): what the signature covers.
    std::optional<Bytes> signed_attributes;
    std::optional<Bytes> message_digest;
    std::optional<std::string> content_type;
    std::optional<der::Time> signing_time;
    bool has_signing_certificate = false;
    SignatureAlgorithm signature_algorithm;
    Bytes signature;
    bool has_timestamp_attribute = false;
    // The first value of the last time-stamp-token attribute: a ContentInfo of its own.
    std::optional<Bytes> timestamp_token;
};

// What validation keeps of a CMS ContentInfo holding SignedData (RFC 5652).
struct SignedData {
    SignerInfo signer;  // the first SignerInfo
    std::vector<x509::Certificate> certificates;
    Notes notes;
    std::optional<Bytes> content;  // absent for a detached signature

    // The certificate that the signer's sid names.
    const x509::Certificate* signer_certificate() const;
};

// Read in BER mode; leniencies are noted, not refused.
Result<SignedData> parse_signed_data(ByteView bytes);
Result<SignerInfo> parse_signer_info(const der::Element& element);

// The certificates a signature carries; empty when the bytes do not parse.
std::vector<x509::Certificate> certificates_of(ByteView bytes);

}  // namespace folionix::sign::cms
