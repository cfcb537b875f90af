#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sign/cms/signed_data.hpp"
#include "sign/der/time.hpp"
#include "sign/digest.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign::tsa {

// A time-stamp authority's answer is refused beyond this size, its token beyond the other.
inline constexpr std::size_t kMaxResponseSize = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxTokenSize = 2 * 1024 * 1024;

inline constexpr std::string_view kTstInfoOid = "1.2.840.113549.1.9.16.1.4";
// The extended key usage that lets a certificate's holder issue time stamps.
inline constexpr std::string_view kTimeStampingPurposeOid = "1.3.6.1.5.5.7.3.8";

// What the signing flow asks a time-stamp authority for (RFC 3161 TimeStampReq).
struct TimestampRequest {
    std::optional<std::uint64_t> nonce;
    Bytes imprint;
    std::optional<std::string> policy;  // dotted OID text
    bool cert_req = true;
    DigestAlgorithm algorithm = DigestAlgorithm::Sha256;

    // A request with no nonce and no policy that asks for the authority's certificate; fails
    // when the imprint is not as long as the algorithm's digest.
    static Result<TimestampRequest> create(DigestAlgorithm algorithm, Bytes imprint);

    // The DER TimeStampReq; fails when the policy is not an OID.
    Result<Bytes> encode() const;
};

// What a checked token says. The authority's certificate is not kept: `authority_certificate`
// finds it in the token when trust is to be decided.
struct TimestampInfo {
    Bytes token;  // the token's whole encoding
    Bytes imprint;
    std::string policy;
    Bytes serial;  // one leading zero octet of two or more dropped
    der::Time generation_time;
    DigestAlgorithm algorithm = DigestAlgorithm::Sha256;

    bool operator==(const TimestampInfo&) const = default;
};

// Reads a TimeStampResp to the request, checks its token and that it stamps the requested
// digest.
Result<TimestampInfo> parse_response(ByteView response, const TimestampRequest& request);

// Checks a token (a CMS ContentInfo of a TSTInfo): structure, message digest and the
// authority's signature. It does not decide whether the authority is trusted.
Result<TimestampInfo> verify_token(ByteView token);

Result<DigestAlgorithm> imprint_algorithm(std::string_view oid);

// The SignerInfo check of the token with the authority's certificate over the TSTInfo's digest.
Result<bool> check_token_signature(const cms::SignedData& token, const x509::Certificate& authority,
                                   ByteView tstinfo_digest);

// The certificate of the token's signer, when the token parses and carries it.
std::optional<x509::Certificate> authority_certificate(ByteView token);

// Whether the certificate names the time-stamping purpose that an authority's needs.
bool issued_for_time_stamping(const x509::Certificate& authority);

// Whether the authority's chain, built over `candidates` at `time`, reaches one of `trusted` (by
// identical encodings); neither its validity nor its purpose is looked at.
bool authority_chain_trusted(const x509::Certificate& authority,
                             const std::vector<x509::Certificate>& candidates,
                             const der::Time& time, const std::vector<x509::Certificate>& trusted);

// Whether the authority may set a trusted time: its certificate is for time stamping, valid at
// `time` and chains, over `candidates`, to one of `trusted`. An authority without the purpose is
// never trusted, so that no other certificate under a trusted root can set the reference time.
bool authority_trusted_at(const x509::Certificate& authority, const der::Time& time,
                          const std::vector<x509::Certificate>& candidates,
                          const std::vector<x509::Certificate>& trusted);

}  // namespace folionix::sign::tsa
