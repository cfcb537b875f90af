/*
 * Reads a basic OCSP response and answers from it whether a certificate is revoked.
 * parse_ocsp_response unwraps the nested envelopes, keeps the signed bytes and fills the single
 * responses without verifying anything. ocsp_status then picks the signer, requires delegation
 * when that is not the CA itself, verifies the signature, and only then looks for the answer whose
 * CertID fits the certificate. public_key_bits supplies the key bytes for both kinds of hash
 * involved, those of responder IDs and those of CertIDs.
 */
#include "sign/revocation/ocsp.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/values.hpp"
#include "sign/der/writer.hpp"
#include "sign/revocation/crl.hpp"
#include "sign/serial.hpp"

namespace folionix::sign::revocation {
namespace {

constexpr std::uint8_t kEnumerated = 0x0A;

// Accepts a non-negative value of up to 64 bits. The content is big-endian two's complement, so a
// first octet of 0x80 or more would be negative. Nine octets are let through because a value with
// its top bit set needs a leading 0x00.
Result<std::uint64_t> read_response_status(const der::Element& element) {
    const ByteView content = element.content;
    if (element.tag != kEnumerated || content.empty() || content.size() > 9 || content[0] >= 0x80) {
        return std::unexpected(revocation_error("responseStatus is not a small ENUMERATED"));
    }
    // Nine octets hold more than 64 bits: a status that does not fit is no status this reader
    // knows, and shifting its top octet out would read 2^64 as "successful".
    if (content.size() == 9 && content[0] != 0) {
        return std::unexpected(revocation_error("responseStatus is not a small ENUMERATED"));
    }
    std::uint64_t value = 0;
    // Each octet moves the earlier ones up by eight bits: 01 02 becomes (1 << 8) | 2 = 258. A
    // ninth octet pushes out just the leading zero checked above.
    for (const std::uint8_t b : content) {
        value = (value << 8) | b;
    }
    return value;
}

// The first certificate that parses among the certs fields; the rest are dropped. Every field
// is still taken apart to its end, so a damaged one fails the response wherever it stands.
Result<std::optional<x509::Certificate>> read_responder_certificate(
    const std::vector<der::Element>& basic) {
    std::optional<x509::Certificate> first;
    // The first three fields are the response data, the algorithm and the signature, so certs can
    // start no earlier than index 3.
    for (std::size_t i = 3; i < basic.size(); ++i) {
        if (basic[i].tag != 0xA0) {
            continue;
        }
        for (const der::Element& sequence : FOLIONIX_TRY(der::children(basic[i]))) {
            if (sequence.tag != 0x30) {
                continue;
            }
            for (const der::Element& candidate : FOLIONIX_TRY(der::children(sequence))) {
                if (candidate.tag != 0x30) {
                    continue;
                }
                auto certificate = x509::parse_certificate(candidate.encoding);
                if (certificate && !first) first = std::move(*certificate);
            }
        }
    }
    return first;
}

Result<ResponderId> read_responder_id(const der::Element& element) {
    if (element.tag == 0xA2) {
        const der::Element inner = FOLIONIX_TRY(der::read_single_element(element.content, false));
        const der::Element hash = FOLIONIX_TRY(der::expect_tag(inner, 0x04, "byKey responderID"));
        return ResponderId(ResponderByKey{to_bytes(hash.content)});
    }
    if (element.tag == 0xA1) {
        // The tag is explicit, so the content is already the complete Name element and can be
        // compared with a certificate's subject encoding as it stands. It is not parsed here; a
        // damaged name simply matches no signer.
        return ResponderId(ResponderByName{to_bytes(element.content)});
    }
    return std::unexpected(revocation_error("responderID"));
}

Result<RevocationStatus> read_cert_status(const der::Element& element) {
    switch (element.tag) {
        // The choices good and unknown are told by tag alone and their content is ignored. The
        // revoked choice is tagged implicitly: its tag replaces the SEQUENCE's, so the content
        // begins directly with the revocation time.
        case 0x80:
            return RevocationStatus::good();
        case 0x82:
            return RevocationStatus::unknown();
        case 0xA1: {
            // The revocationReason after the time is not read.
            const der::ReadResult first = FOLIONIX_TRY(der::read_element(element.content, false));
            return RevocationStatus::revoked(FOLIONIX_TRY(der::read_time(first.element)));
        }
        default:
            return std::unexpected(revocation_error("certStatus"));
    }
}

// Any error here fails the whole response through read_response_data, even when this answer
// concerns some other certificate than the one later asked about.
Result<SingleResponse> read_single_response(const der::Element& element) {
    const std::vector<der::Element> fields = FOLIONIX_TRY(der::children(element));
    if (fields.empty()) {
        return std::unexpected(revocation_error("SingleResponse"));
    }
    const std::vector<der::Element> cert_id = FOLIONIX_TRY(der::children(fields[0]));
    // A CertID is exactly the hash algorithm, the issuer name hash, the issuer key hash and the
    // serial number.
    if (cert_id.size() != 4) {
        return std::unexpected(revocation_error("CertID"));
    }
    // The algorithm identifier's first child is its OID; parameters after it are not looked at.
    const std::vector<der::Element> hash = FOLIONIX_TRY(der::children(cert_id[0]));
    if (hash.empty()) {
        return std::unexpected(revocation_error("CertID"));
    }
    const std::optional<DigestAlgorithm> algorithm =
        digest_from_oid(FOLIONIX_TRY(der::oid_to_string(hash[0])));
    if (!algorithm) {
        return std::unexpected(revocation_error("unsupported CertID hash"));
    }
    SingleResponse single;
    single.hash_algorithm = *algorithm;
    single.issuer_name_hash = to_bytes(cert_id[1].content);
    single.issuer_key_hash = to_bytes(cert_id[2].content);
    // Normalised in the same way as CRL entries: 00 8F is stored as 8F.
    single.serial = to_bytes(normalized_serial(cert_id[3].content));
    if (fields.size() < 2) {
        return std::unexpected(revocation_error("certStatus"));
    }
    single.status = FOLIONIX_TRY(read_cert_status(fields[1]));
    if (fields.size() < 3) {
        return std::unexpected(revocation_error("SingleResponse"));
    }
    single.this_update = FOLIONIX_TRY(der::read_time(fields[2]));
    // A fourth field with another tag, such as extensions, is passed over. next_update then stays
    // empty, and the window has no end.
    if (fields.size() > 3 && fields[3].tag == 0xA0) {
        single.next_update = FOLIONIX_TRY(read_explicit_time(fields[3]));
    }
    return single;
}

// Fills in the responder ID and the answers. After an error `response` may be partly filled;
// parse_ocsp_response returns the error and drops the object.
Result<void> read_response_data(OcspResponse& response, const der::Element& tbs) {
    const std::vector<der::Element> data = FOLIONIX_TRY(der::children(tbs));
    // With a version the responder ID, producedAt and the answers stand at 1, 2 and 3, without one
    // at 0, 1 and 2. Each step of `at` is checked against the size before the element is used.
    std::size_t at = !data.empty() && data[0].tag == 0xA0 ? 1 : 0;  // the version
    if (at >= data.size()) {
        return std::unexpected(revocation_error("ResponseData"));
    }
    response.responder_id = FOLIONIX_TRY(read_responder_id(data[at]));
    if (++at >= data.size()) {
        return std::unexpected(revocation_error("ResponseData"));
    }
    (void)FOLIONIX_TRY(der::read_time(data[at]));  // producedAt: only checked
    if (++at >= data.size()) {
        return std::unexpected(revocation_error("ResponseData"));
    }
    for (const der::Element& single : FOLIONIX_TRY(der::children(data[at]))) {
        response.responses.push_back(FOLIONIX_TRY(read_single_response(single)));
    }
    return {};
}

// A certificate without the extension holds no purpose at all, and the match is on the exact OID
// text, so a general any-purpose entry does not count either.
bool holds(const std::optional<std::vector<std::string>>& purposes, std::string_view purpose) {
    return purposes && std::find(purposes->begin(), purposes->end(), purpose) != purposes->end();
}

// The certificate that signed the response: the CA itself or, when the responder ID names the
// response's own certificate, that certificate.
const x509::Certificate* choose_signer(const OcspResponse& response,
                                       const x509::Certificate& issuer) {
    // The result points into `response` or at `issuer` and is valid only as long as they are; null
    // means neither certificate fits the responder ID. The issuer is tried first and returned by
    // its own address, which ocsp_status relies on to tell the CA from a delegated responder.
    const std::optional<x509::Certificate>& own = response.responder_certificate;
    if (const auto* by_key = std::get_if<ResponderByKey>(&response.responder_id)) {
        const auto key_hash = [](const x509::Certificate& c) {
            return digest(DigestAlgorithm::Sha1, public_key_bits(c));
        };
        if (by_key->key_hash == key_hash(issuer)) {
            return &issuer;
        }
        return own && by_key->key_hash == key_hash(*own) ? &*own : nullptr;
    }
    const Bytes& name = std::get<ResponderByName>(response.responder_id).name_der;
    if (name == issuer.subject.der) {
        return &issuer;
    }
    return own && own->subject.der == name ? &*own : nullptr;
}

// A responder other than the CA must be certified by the CA for OCSP signing. Its validity,
// revocation and the no-check extension are not looked at.
bool delegated_by(const x509::Certificate& responder, const x509::Certificate& issuer) {
    // The name comparison comes first, so the costlier signature check runs only for a certificate
    // that claims this CA as its issuer.
    return responder.issuer.der == issuer.subject.der &&
           responder.is_signed_by(issuer.public_key) &&
           holds(responder.extended_key_usage, kOcspSigningPurposeOid);
}

}  // namespace

Result<OcspResponse> parse_ocsp_response(ByteView bytes) {
    if (bytes.empty() || bytes.size() > kMaxRevocationDataSize) {
        return std::unexpected(
            revocation_error("OCSP response is empty or exceeds the 2 MiB limit"));
    }
    const der::Element element = FOLIONIX_TRY(der::read_single_element(bytes, false));
    const der::Element outer = FOLIONIX_TRY(der::expect_tag(element, 0x30, "OCSPResponse"));
    const std::vector<der::Element> parts = FOLIONIX_TRY(der::children(outer));
    if (parts.empty()) {
        return std::unexpected(revocation_error("missing responseStatus"));
    }
    const std::uint64_t status = FOLIONIX_TRY(read_response_status(parts[0]));
    // The status has to be judged before responseBytes is looked for: an error response normally
    // has none and would otherwise be reported as incomplete. Status 3, for example, gives
    // "revocation: responder reported an error (status 3)".
    if (status != 0) {
        return std::unexpected(
            revocation_error(fmt::format("responder reported an error (status {})", status)));
    }
    if (parts.size() < 2) {
        return std::unexpected(revocation_error("successful response has no responseBytes"));
    }
    const der::Element tagged = FOLIONIX_TRY(der::expect_tag(parts[1], 0xA0, "responseBytes"));
    const der::Element response_bytes =
        FOLIONIX_TRY(der::read_single_element(tagged.content, false));
    const std::vector<der::Element> typed = FOLIONIX_TRY(der::children(response_bytes));
    if (typed.size() != 2) {
        return std::unexpected(revocation_error("responseBytes"));
    }
    if (FOLIONIX_TRY(der::oid_to_string(typed[0])) != kOcspBasicOid) {
        return std::unexpected(revocation_error("unsupported response type"));
    }
    // The second element is an OCTET STRING whose content is a DER encoding of its own, so it is
    // read anew from the top.
    const der::Element basic_element =
        FOLIONIX_TRY(der::read_single_element(typed[1].content, false));
    const der::Element basic =
        FOLIONIX_TRY(der::expect_tag(basic_element, 0x30, "BasicOCSPResponse"));
    const std::vector<der::Element> fields = FOLIONIX_TRY(der::children(basic));
    // The response data, the algorithm and the signature are required; certs may follow.
    if (fields.size() < 3) {
        return std::unexpected(revocation_error("BasicOCSPResponse"));
    }
    OcspResponse response;
    // Copied with tag and length, since that is what the signature was made over. The answers are
    // read below from this same element, so what is evaluated is also what gets verified.
    response.tbs_der = to_bytes(fields[0].encoding);
    response.signature_algorithm_der = to_bytes(fields[1].encoding);
    const der::Element signature = FOLIONIX_TRY(der::expect_tag(fields[2], 0x03, "signature"));
    response.signature = to_bytes(FOLIONIX_TRY(der::bit_string_bytes(signature)));
    response.responder_certificate = FOLIONIX_TRY(read_responder_certificate(fields));
    FOLIONIX_TRY_VOID(read_response_data(response, fields[0]));
    return response;
}

RevocationStatus ocsp_status(const OcspResponse& response, const x509::Certificate& certificate,
                             const x509::Certificate& issuer, const der::Time& time) {
    const x509::Certificate* signer = choose_signer(response, issuer);
    // The null test must stay first, as the later terms dereference `signer`. Comparing addresses
    // separates the two cases: the CA needs no delegation, while the response's own certificate
    // must pass delegated_by before its key is used.
    if (signer == nullptr || (signer != &issuer && !delegated_by(*signer, issuer)) ||
        !verify_issuer_signature(response.tbs_der, response.signature_algorithm_der,
                                 response.signature, *signer)) {
        return RevocationStatus::unknown();
    }
    // The key bytes are the same for all answers and are worked out once; the hashes are taken
    // inside the loop because each CertID names its own digest.
    const Bytes issuer_key = public_key_bits(issuer);
    for (const SingleResponse& single : response.responses) {
        // Name hash, key hash and serial must all agree, since a serial number is unique only
        // within one issuer.
        if (digest(single.hash_algorithm, certificate.issuer.der) != single.issuer_name_hash ||
            digest(single.hash_algorithm, issuer_key) != single.issuer_key_hash ||
            !same_serial(certificate.serial, single.serial)) {
            continue;
        }
        // The first answer for the certificate decides, in its window or not.
        return within_update_window(time, single.this_update, single.next_update)
                   ? single.status
                   : RevocationStatus::unknown();
    }
    // The response verified but holds no answer for this certificate, which is not the same as
    // good.
    return RevocationStatus::unknown();
}

// Callers hash the result, so it must equal the BIT STRING's value octet for octet. An RSA key is
// held as numbers and is therefore encoded again as the SEQUENCE of modulus and exponent; the
// other supported kinds return their stored key octets.
Bytes public_key_bits(const x509::Certificate& certificate) {
    const KeyAlgorithm& key = certificate.public_key;
    if (key.kind == KeyAlgorithm::Kind::Rsa) {
        return der::encode_sequence({der::encode_unsigned_integer(key.modulus),
                                     der::encode_unsigned_integer(key.exponent)});
    }
    if (key.kind != KeyAlgorithm::Kind::Unsupported) {
        return key.key;
    }
    const auto spki = der::read_single_element(key.spki, false);
    if (!spki) {
        return {};
    }
    const auto parts = der::children(*spki);
    // The key is the second child of the SubjectPublicKeyInfo. A BIT STRING's first content octet
    // counts its unused bits and must be 0 here; it is not part of the key, so 00 04 A1 yields 04
    // A1. The emptiness test guards the access to that octet.
    if (!parts || parts->size() < 2 || (*parts)[1].tag != 0x03 || (*parts)[1].content.empty() ||
        (*parts)[1].content[0] != 0) {
        return {};
    }
    return to_bytes((*parts)[1].content.subspan(1));
}

Result<der::Time> read_explicit_time(const der::Element& element) {
    // The inner element is read under the outer element's own BER setting, where the other reads
    // here pass a fixed false.
    const der::Element inner = FOLIONIX_TRY(der::read_single_element(element.content, element.ber));
    return der::read_time(inner);
}

}  // namespace folionix::sign::revocation
