/*
 * Builds RFC 3161 time-stamp requests, reads the answers and judges the authority behind a token.
 * A response goes through parse_response, which checks the status and hands the embedded token to
 * verify_token; that reads the TSTInfo, ties it to the signed message digest and checks the
 * signature. Only then is the imprint compared with the request. Trust is a separate step: after
 * verification a caller still has to take the certificate from the token and put it to
 * authority_trusted_at with a time and the trusted certificates.
 */
#include "sign/tsa/timestamp.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/try.hpp"
#include "sign/cms/signer_check.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/values.hpp"
#include "sign/der/writer.hpp"
#include "sign/pdf/certificate_checks.hpp"
#include "sign/serial.hpp"

namespace folionix::sign::tsa {
namespace {

Error rfc3161(std::string_view text) {
    return Error::malformed(fmt::format("RFC 3161: {}", text));
}

// Accepts exactly one element. Bytes left over after it are an error, so nothing can follow a
// response or a TSTInfo unnoticed.
Result<der::Element> read_whole(ByteView bytes) {
    const der::ReadResult read = FOLIONIX_TRY(der::read_element(bytes, false));
    if (!read.rest.empty()) {
        return std::unexpected(Error::malformed("trailing bytes after DER element"));
    }
    return read.element;
}

// Fills from the last octet backwards, taking the low eight bits each time: 258 gives 02 in
// out[7], 01 in out[6] and zeros in the six before them.
Bytes big_endian(std::uint64_t value) {
    Bytes out(8);
    for (int i = 7; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
    return out;
}

// The fields of a TSTInfo that are kept, read by position: policy, messageImprint, serialNumber
// and genTime after the version.
Result<TimestampInfo> read_tstinfo(ByteView encoding) {
    const der::Element element = FOLIONIX_TRY(read_whole(encoding));
    const der::Element tst = FOLIONIX_TRY(der::expect_tag(element, 0x30, "TSTInfo"));
    const std::vector<der::Element> fields = FOLIONIX_TRY(der::children(tst));
    TimestampInfo info;
    // The size checks are interleaved with the reads, so each index is in bounds when it is used
    // and the error names the first field that is missing. A TSTInfo of three fields with a good
    // imprint, say, gets as far as the serial number check.
    if (fields.size() < 2) {
        return std::unexpected(rfc3161("TSTInfo has no policy"));
    }
    info.policy = FOLIONIX_TRY(der::oid_to_string(fields[1]));
    if (fields.size() == 2) {
        return std::unexpected(rfc3161("TSTInfo has no message imprint"));
    }
    const std::vector<der::Element> imprint = FOLIONIX_TRY(der::children(fields[2]));
    if (imprint.empty()) {
        return std::unexpected(rfc3161("message imprint has no algorithm"));
    }
    const std::vector<der::Element> algorithm = FOLIONIX_TRY(der::children(imprint[0]));
    if (algorithm.empty()) {
        return std::unexpected(rfc3161("message imprint has no digest algorithm"));
    }
    info.algorithm =
        FOLIONIX_TRY(imprint_algorithm(FOLIONIX_TRY(der::oid_to_string(algorithm[0]))));
    if (imprint.size() < 2) {
        return std::unexpected(rfc3161("message imprint has no digest"));
    }
    const der::Element hashed =
        FOLIONIX_TRY(der::expect_tag(imprint[1], 0x04, "message imprint digest"));
    info.imprint = to_bytes(hashed.content);
    if (fields.size() < 4) {
        return std::unexpected(rfc3161("TSTInfo has no serial number"));
    }
    info.serial = to_bytes(normalized_serial(fields[3].content));
    if (fields.size() == 4) {
        return std::unexpected(rfc3161("TSTInfo has no generation time"));
    }
    info.generation_time = FOLIONIX_TRY(der::read_time(fields[4]));
    return info;
}

}  // namespace

Result<TimestampRequest> TimestampRequest::create(DigestAlgorithm algorithm, Bytes imprint) {
    // Digesting an empty input is only a way to learn the digest's length: SHA-256 gives 32
    // octets, so an imprint of 20 is refused for it.
    if (imprint.size() != digest(algorithm, ByteView{}).size()) {
        return std::unexpected(
            Error::malformed("RFC 3161 imprint length does not match its digest algorithm"));
    }
    TimestampRequest request;
    request.algorithm = algorithm;
    request.imprint = std::move(imprint);
    return request;
}

Result<Bytes> TimestampRequest::encode() const {
    // The members have to stand in the order of the ASN.1 type: version 1, imprint, policy, nonce,
    // certReq. An optional member that is not set is left out altogether, so the order of the
    // blocks below matters.
    std::vector<Bytes> members = {
        der::encode_unsigned_integer(Bytes{1}),
        der::encode_sequence({der::encode_algorithm_identifier(digest_oid(algorithm)),
                              der::encode_element(0x04, imprint)}),
    };
    if (policy) {
        members.push_back(FOLIONIX_TRY(der::parse_oid_text(*policy)));
    }
    if (nonce) {
        members.push_back(der::encode_unsigned_integer(big_endian(*nonce)));
    }
    // These three octets are the DER BOOLEAN true. The ASN.1 default of certReq is false and DER
    // omits default values, so false is expressed by adding nothing.
    if (cert_req) {
        members.push_back(Bytes{0x01, 0x01, 0xFF});
    }
    return der::encode_sequence(members);
}

Result<TimestampInfo> parse_response(ByteView response, const TimestampRequest& request) {
    // The size is checked before any parsing, which bounds the work an oversized answer can cause.
    if (response.empty() || response.size() > kMaxResponseSize) {
        return std::unexpected(rfc3161("response is empty or exceeds the 4 MiB limit"));
    }
    const der::Element element = FOLIONIX_TRY(read_whole(response));
    const der::Element resp = FOLIONIX_TRY(der::expect_tag(element, 0x30, "TimeStampResp"));
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(resp));
    if (parts.empty()) {
        return std::unexpected(rfc3161("missing status"));
    }
    const std::vector<der::Element> status = FOLIONIX_TRY(der::children(parts[0]));
    if (status.empty()) {
        return std::unexpected(rfc3161("missing status value"));
    }
    const std::uint64_t value = FOLIONIX_TRY(der::read_small_uint(status[0]));
    if (value > 1) {  // 0 granted, 1 granted with modifications
        return std::unexpected(rfc3161(fmt::format("TSA rejected the request (status {})", value)));
    }
    if (parts.size() < 2) {
        return std::unexpected(rfc3161("granted response has no time-stamp token"));
    }
    // The whole encoding is passed, tag and length included, because verify_token parses the token
    // as a structure of its own and keeps a copy of it in the info.
    TimestampInfo info = FOLIONIX_TRY(verify_token(parts[1].encoding));
    // A token can be correctly signed and still stamp something else. Algorithm and digest both
    // have to equal the request's, or the time would be credited to the wrong data.
    if (info.algorithm != request.algorithm || info.imprint != request.imprint) {
        return std::unexpected(rfc3161("message imprint does not match the requested digest"));
    }
    return info;
}

Result<TimestampInfo> verify_token(ByteView token) {
    if (token.empty() || token.size() > kMaxTokenSize) {
        return std::unexpected(rfc3161("token is empty or exceeds the 2 MiB limit"));
    }
    const cms::SignedData signed_data = FOLIONIX_TRY(cms::parse_signed_data(token));
    if (signed_data.signer.content_type != kTstInfoOid) {
        return std::unexpected(rfc3161("token content is not TSTInfo"));
    }
    if (!signed_data.content) {
        return std::unexpected(rfc3161("token has no TSTInfo content"));
    }
    TimestampInfo info = FOLIONIX_TRY(read_tstinfo(*signed_data.content));
    // The digest is recomputed with the signer's algorithm, which need not be the imprint's. In
    // CMS the signature covers the signed attributes, and the message digest among them stands for
    // the content; without this comparison a changed TSTInfo could sit beside an intact signature.
    const Bytes content_digest = digest(signed_data.signer.digest_algorithm, *signed_data.content);
    if (signed_data.signer.message_digest != content_digest) {
        return std::unexpected(rfc3161("token signed message digest does not match TSTInfo"));
    }
    const x509::Certificate* authority = signed_data.signer_certificate();
    if (authority == nullptr) {
        return std::unexpected(rfc3161("TSA certificate is missing"));
    }
    // An error from the check itself is passed on as it is; only a completed check that says no
    // becomes the "invalid" error.
    if (!FOLIONIX_TRY(check_token_signature(signed_data, *authority, content_digest))) {
        return std::unexpected(rfc3161("TSA signature is invalid"));
    }
    info.token = to_bytes(token);
    return info;
}

Result<DigestAlgorithm> imprint_algorithm(std::string_view oid) {
    const std::optional<DigestAlgorithm> algorithm = digest_from_oid(oid);
    if (!algorithm) {
        return std::unexpected(rfc3161("unsupported imprint digest algorithm"));
    }
    return *algorithm;
}

Result<bool> check_token_signature(const cms::SignedData& token, const x509::Certificate& authority,
                                   ByteView tstinfo_digest) {
    // The check requires somewhere to write its notes, but this function has no way to hand them
    // on, so a caller learns only the result.
    Notes discarded;
    return cms::verify_signer_info(token.signer, authority.public_key, tstinfo_digest, discarded);
}

std::optional<x509::Certificate> authority_certificate(ByteView token) {
    const auto parsed = cms::parse_signed_data(token);
    if (!parsed) {
        return std::nullopt;
    }
    const x509::Certificate* certificate = parsed->signer_certificate();
    // The certificate is copied out because the parsed token it comes from ends with this
    // function.
    return certificate ? std::optional<x509::Certificate>(*certificate) : std::nullopt;
}

bool issued_for_time_stamping(const x509::Certificate& authority) {
    const auto& purposes = authority.extended_key_usage;
    // A certificate without an extended key usage gives false: the purpose has to be named, and
    // its absence is not read as permission.
    return purposes &&
           std::find(purposes->begin(), purposes->end(), kTimeStampingPurposeOid) != purposes->end();
}

bool authority_chain_trusted(const x509::Certificate& authority,
                             const std::vector<x509::Certificate>& candidates,
                             const der::Time& time, const std::vector<x509::Certificate>& trusted) {
    return pdf::chains_to_trusted(authority, candidates, time, trusted);
}

bool authority_trusted_at(const x509::Certificate& authority, const der::Time& time,
                          const std::vector<x509::Certificate>& candidates,
                          const std::vector<x509::Certificate>& trusted) {
    // The purpose is tested first, so no chain is built for a certificate that lacks it.
    return issued_for_time_stamping(authority) &&
           pdf::valid_and_trusted_at(time, authority, candidates, trusted);
}

}  // namespace folionix::sign::tsa
