#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "sign/digest.hpp"
#include "sign/revocation/status.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign::revocation {

inline constexpr std::string_view kOcspBasicOid = "1.3.6.1.5.5.7.48.1.1";
// The extended key usage of a responder that a CA delegates its answers to.
inline constexpr std::string_view kOcspSigningPurposeOid = "1.3.6.1.5.5.7.3.9";

// Who signed an OCSP response: by the whole encoding of its Name, or by the SHA-1 hash of its
// public key.
struct ResponderByName {
    Bytes name_der;
    bool operator==(const ResponderByName&) const = default;
};
struct ResponderByKey {
    Bytes key_hash;
    bool operator==(const ResponderByKey&) const = default;
};
using ResponderId = std::variant<ResponderByName, ResponderByKey>;

// The answer for one certificate, named by its CertID.
struct SingleResponse {
    DigestAlgorithm hash_algorithm = DigestAlgorithm::Sha1;
    Bytes issuer_name_hash;
    Bytes issuer_key_hash;
    Bytes serial;  // normalised
    RevocationStatus status;
    der::Time this_update;
    std::optional<der::Time> next_update;

    bool operator==(const SingleResponse&) const = default;
};

// A basic OCSP response (RFC 6960), DER only; every extension, the nonce's included, is ignored.
struct OcspResponse {
    ResponderId responder_id;
    // The first certificate of the certs field that parses.
    std::optional<x509::Certificate> responder_certificate;
    Bytes tbs_der;                  // the tbsResponseData element: the signed data
    Bytes signature_algorithm_der;  // the signatureAlgorithm element
    Bytes signature;                // without the BIT STRING's unused-bits octet
    std::vector<SingleResponse> responses;

    bool operator==(const OcspResponse&) const = default;
};

Result<OcspResponse> parse_ocsp_response(ByteView bytes);

// What the response says about `certificate`, issued by the CA `issuer`, at `time`. The response
// must be signed by the CA or by a responder the CA certified for OCSP signing; the first single
// response for the certificate decides alone.
RevocationStatus ocsp_status(const OcspResponse& response, const x509::Certificate& certificate,
                             const x509::Certificate& issuer, const der::Time& time);

// The subjectPublicKey BIT STRING's value of the certificate (what CertIDs and responder IDs
// hash); empty when it cannot be had.
Bytes public_key_bits(const x509::Certificate& certificate);

// The one time element an EXPLICIT-tagged element holds.
Result<der::Time> read_explicit_time(const der::Element& element);

}  // namespace folionix::sign::revocation
