/*
 * Turns one signature dictionary and its signed range into report entries, stopping at the first
 * step that fails. The certificates come from /Cert and the signature value from an octet string
 * in /Contents; the SHA-1 digest of the signed ranges is then checked with the first certificate's
 * key. Only a signature that verifies reaches trust_step, so the order of the steps decides which
 * report fields are filled on an early return. Results go into the caller's report; nothing is
 * returned.
 */
#include "sign/pdf/legacy_signature.hpp"
#include "sign/pdf/report_notes.hpp"

#include <span>

#include "sign/cms/signer_check.hpp"
#include "sign/der/element.hpp"
#include "sign/der/values.hpp"
#include "sign/pdf/document_scan.hpp"
#include "sign/pdf/trust_step.hpp"
#include "sign/pdf/validation_cache.hpp"
#include "sign/verify.hpp"

namespace folionix::sign::pdf {
namespace {

constexpr std::string_view kNoCertificate = "The signer's certificate is not in the signature.";
constexpr std::string_view kUnreadable = "The signature could not be read ({}).";
constexpr std::string_view kNotVerified = "The signature could not be verified ({}).";
constexpr std::string_view kAlteredSinceSigning =
    "The document has been altered or corrupted since the signature was applied.";
constexpr std::string_view kLegacyNote = "The signature uses the legacy adbe.x509.rsa_sha1 format.";

// The certificates of /Cert that parse, in order: one string, or an array of them.
std::vector<x509::Certificate> carried_certificates(const cos::Document& document,
                                                    const cos::Dictionary& signature) {
    // Stays empty when /Cert is missing, is neither a string nor an array, or holds nothing that
    // parses; the caller answers all these cases with the same message.
    std::vector<x509::Certificate> certificates;
    const cos::Object* entry = signature.get("Cert");
    if (entry == nullptr) {
        return certificates;
    }
    // Keeps the resolved object alive: the string and array pointers below, and the span over the
    // array, point into it.
    const cos::SharedObject value = document.resolve(*entry);
    std::vector<Bytes> encodings;
    if (const cos::String* text = value->as_string()) {
        encodings.emplace_back(text->bytes.begin(), text->bytes.end());
    } else if (const cos::Array* items = value->as_array()) {
        std::span<const cos::Object> rest(*items);
        while (auto bytes = next_string_item(rest, document)) {
            encodings.push_back(std::move(*bytes));
        }
    }
    for (const Bytes& encoding : encodings) {
        // An encoding that does not parse is left out without a message: of three encodings whose
        // second fails, the result holds the first and third.
        if (auto certificate = x509::parse_certificate(encoding)) {
            certificates.push_back(std::move(*certificate));
        }
    }
    return certificates;
}

}  // namespace

void validate_legacy_signature(const cos::Document& document, ByteView file,
                               const std::vector<x509::Certificate>& trusted,
                               const cos::Dictionary& signature, SignatureReport& report,
                               ValidationCache& cache, const SignedRange& range) {
    const std::vector<x509::Certificate> certificates = carried_certificates(document, signature);
    if (certificates.empty()) {
        report.add_message(Message(kNoCertificate));
        return;
    }
    // Refers into the vector, which must therefore stay unchanged; trust_step later receives
    // pointers to both.
    const x509::Certificate& signer = certificates.front();
    const auto element = der::read_element(range.contents, true);
    if (!element) {
        report.add_message(
            Message(kUnreadable, MessageArg{MessageArg::Text{element.error().to_string()}}));
        return;
    }
    const auto value = der::octet_string_bytes(element->element, "signature");
    if (!value) {
        report.add_message(
            Message(kUnreadable, MessageArg{MessageArg::Text{value.error().to_string()}}));
        return;
    }

    // Filled in before verification, so that a signature that fails it is still reported with its
    // algorithm and signer name.
    report.digest_algorithm = DigestAlgorithm::Sha1;
    report.algorithm = signer.public_key.name() + " with SHA-1";
    report.signer_name = signer.subject.display_name();
    const Bytes content_digest = byte_range_digest(
        cache, DigestAlgorithm::Sha1, file, range.first_length, range.second_start, range.end);
    Notes notes;
    const SignatureAlgorithm scheme{SignatureScheme{}, DigestAlgorithm::Sha1};
    // Three outcomes: an error means the check could not be completed, false that it ran and the
    // signature does not match, true that it matches.
    const auto verified = verify_signature(signer.public_key, scheme, DigestAlgorithm::Sha1,
                                           content_digest, value->bytes(), notes);
    if (!verified) {
        report.signer_certificate = signer;
        if (verified.error().kind() == Error::Kind::Unsupported) {
            report.add_unsupported(verified.error().text());
        } else {
            report.add_message(
                Message(kNotVerified, MessageArg{MessageArg::Text{verified.error().to_string()}}));
        }
        return;
    }
    if (!*verified) {
        report.signer_certificate = signer;
        report.add_message(Message(kAlteredSinceSigning));
        return;
    }
    // Notes gathered during verification reach the report only here; both failing branches return
    // without them.
    append_note_texts(report.messages, notes);
    report.messages.emplace_back(kLegacyNote);
    report.messages.emplace_back(cms::kSha1Note);
    trust_step(document, file, trusted, report, cache,
               VerifiedSignature{range.end, &signer, &certificates, std::nullopt, std::nullopt});
}

}  // namespace folionix::sign::pdf
