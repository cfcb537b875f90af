/*
 * Reports, for each signature field and each document time stamp outside a field, whether its
 * signature holds for the bytes of the file. A field's value takes one of three paths: document
 * time stamp, legacy signature or CMS. The CMS path ties the signed bytes to a digest, the digest
 * to the signature value and the value to the signer's certificate; the first of these to fail
 * ends it with a message, so trust_step sees only values that verified. A second pass then picks
 * up time stamps that the field pass did not meet. The ValidationCache handed down all paths lets
 * them share digests and opened revisions.
 */
#include "sign/pdf/validate_signatures.hpp"
#include "sign/pdf/report_notes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <unordered_map>

#include "annot/comment_address.hpp"
#include "cos/bulk_reading.hpp"
#include "cos/utf8.hpp"
#include "sign/cms/signed_data.hpp"
#include "sign/cms/signer_check.hpp"
#include "sign/pdf/certification.hpp"
#include "sign/pdf/dict_readers.hpp"
#include "sign/pdf/document_scan.hpp"
#include "sign/pdf/document_timestamp.hpp"
#include "sign/pdf/legacy_signature.hpp"
#include "sign/pdf/signature_field_ops.hpp"
#include "sign/pdf/signature_fields.hpp"
#include "sign/pdf/signed_range.hpp"
#include "sign/pdf/timestamp_scan.hpp"
#include "sign/pdf/trust_step.hpp"
#include "sign/pdf/validation_cache.hpp"
#include "sign/tsa/timestamp.hpp"

namespace folionix::sign::pdf {
namespace {

constexpr std::string_view kUnreadable = "The signature could not be read ({}).";
constexpr std::string_view kTokenUnverified =
    "The signature's timestamp token could not be verified ({}).";
constexpr std::string_view kTokenMisses =
    "The signature's timestamp token does not cover the signature value.";
constexpr std::string_view kAltered =
    "The document has been altered or corrupted since the signature was applied.";
constexpr std::string_view kNoCertificate = "The signer's certificate is not in the signature.";
constexpr std::string_view kNotChecked = "The signature could not be checked ({}).";
constexpr std::string_view kCorrupt =
    "The signature value does not match the signer's certificate: the signature is corrupt.";
constexpr std::string_view kLegacySubFilter = "adbe.x509.rsa_sha1";
constexpr std::string_view kTimestampFieldName = "DocumentTimestamp";

// Packs the object number above the generation's 16 bits, so number 5, generation 2 hashes the
// value 327682.
struct IdHash {
    std::size_t operator()(const cos::ObjectId& id) const {
        return std::hash<std::uint64_t>{}((std::uint64_t{id.number} << 16) | id.generation);
    }
};
using PageMap = std::unordered_map<cos::ObjectId, std::uint64_t, IdHash>;

// Which page lists each annotation in its /Annots; a later page wins.
PageMap page_map(const cos::Document& document) {
    PageMap pages;
    const auto refs = annot::page_refs(document);
    // Without a page list the map stays empty and widgets simply get no page; validation itself
    // goes on.
    if (!refs) {
        return pages;
    }
    for (std::uint64_t index = 0; index < refs->size(); ++index) {
        const cos::SharedObject page = document.get_object((*refs)[index].number);
        const cos::Dictionary* entries = dictionary_of(*page);
        const cos::Object* annots = entries ? entries->get("Annots") : nullptr;
        if (annots == nullptr) {
            continue;
        }
        const cos::SharedObject list = document.resolve(*annots);
        if (const cos::Array* items = list->as_array()) {
            for (const cos::Object& item : *items) {
                // Only annotations listed by reference have an id to key on. One written directly
                // into the array is skipped here, and its widget's page then depends on its /P
                // entry.
                if (const auto id = item.as_reference()) {
                    pages[*id] = index;
                }
            }
        }
    }
    return pages;
}

// Gives the zero-based page index. The pages' own /Annots lists come first, and the widget's /P is
// consulted only when none of them holds its id. A /P that is not in the page list yields nothing
// rather than a wrong index.
std::optional<std::uint64_t> widget_page(const cos::Document& document, const PageMap& pages,
                                         const SignatureWidget& widget) {
    if (widget.id) {
        if (const auto hit = pages.find(*widget.id); hit != pages.end()) {
            return hit->second;
        }
    }
    const auto page = widget.dictionary.get_reference("P");
    if (!page) {
        return std::nullopt;
    }
    const auto refs = annot::page_refs(document);
    if (!refs) {
        return std::nullopt;
    }
    const auto at = std::find(refs->begin(), refs->end(), *page);
    if (at == refs->end()) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(at - refs->begin());
}

// min and max that pass over a NaN operand in favour of the other.
double lesser(double a, double b) {
    // std::min compares with <, which is false for NaN, so its result would depend on the operand
    // order. Testing both sides first gives the real number whichever side it is on; two NaNs
    // still give NaN.
    return std::isnan(b) ? a : std::isnan(a) ? b : std::min(a, b);
}
double greater(double a, double b) {
    return std::isnan(b) ? a : std::isnan(a) ? b : std::max(a, b);
}

// Only the field's first widget decides page, rectangle and visibility. A field without widgets,
// or with a /Rect that is not four numbers, leaves the report's rectangle and visibility as they
// were.
void place_widget(const cos::Document& document, const PageMap& pages, const SignatureField& field,
                  SignatureReport& report) {
    if (field.widgets.empty()) {
        return;
    }
    const SignatureWidget& widget = field.widgets.front();
    report.page = widget_page(document, pages, widget);
    const auto numbers = dict_numbers(document, widget.dictionary, "Rect");
    if (!numbers || numbers->size() != 4) {
        return;
    }
    const auto& n = *numbers;
    // A /Rect may name any two opposite corners, so they are sorted into lower left and upper
    // right: [200 700 100 650] becomes [100 650 200 700].
    report.rect = std::array<double, 4>{lesser(n[0], n[2]), lesser(n[1], n[3]), greater(n[0], n[2]),
                                        greater(n[1], n[3])};
    const auto& r = *report.rect;
    // Both sides must exceed half a unit, so a rectangle 100 wide and 0 high counts as invisible.
    // A NaN left in a corner makes the comparison false, hence invisible too.
    report.visible = r[2] - r[0] > 0.5 && r[3] - r[1] > 0.5;
}

// Whether the signature certifies the document, and at which level.
void read_certification(const cos::Document& document, const cos::Dictionary& signature,
                        SignatureReport& report) {
    const std::optional<std::uint8_t> level = certification_level(document, signature);
    report.certified = level.has_value();
    // Permission 0 stands for a signature that does not certify.
    report.mdp_permission = level.value_or(0);
}

// These texts are what the signature dictionary claims. The /Name taken here is provisional:
// validate_cms replaces it with the certificate's subject once it has found the signer's
// certificate, so it remains only when the check stops earlier.
void read_signature_entries(const cos::Document& document, const cos::Dictionary& signature,
                            SignatureReport& report) {
    report.signing_time_text = dict_text(document, signature, "M");
    report.reason = dict_text(document, signature, "Reason");
    report.location = dict_text(document, signature, "Location");
    report.contact_info = dict_text(document, signature, "ContactInfo");
    report.signer_name = dict_text(document, signature, "Name");
    read_certification(document, signature, report);
}

Message with_error(std::string_view templ, const Error& error) {
    return Message(templ, MessageArg{MessageArg::Text{error.to_string()}});
}

// The time an embedded time stamp gives the signature, when the token checks and stamps the
// signature value: trusted when its authority is, else handed on as unverified.
std::optional<der::Time> embedded_timestamp(const cms::SignerInfo& signer,
                                            const std::vector<x509::Certificate>& trusted,
                                            SignatureReport& report) {
    // The caller must have checked that the token is present. A token that fails here or below
    // only leaves a note; the signature is still validated, just without a time from it.
    const auto info = tsa::verify_token(*signer.timestamp_token);
    if (!info) {
        report.messages.push_back(with_error(kTokenUnverified, info.error()));
        return std::nullopt;
    }
    // The imprint ties the token to this very signature value. Without the comparison, a genuine
    // token issued for something else would lend its time to this signature.
    if (digest(info->algorithm, signer.signature) != info->imprint) {
        report.messages.emplace_back(kTokenMisses);
        return std::nullopt;
    }
    // The chain may pass through certificates the token carries as well as the trusted ones, but
    // `trusted` is also passed separately, so that a carried certificate does not count as trusted
    // for being there.
    std::vector<x509::Certificate> candidates = cms::certificates_of(*signer.timestamp_token);
    append_certificate_clones(candidates, trusted);
    const auto authority = tsa::authority_certificate(*signer.timestamp_token);
    if (authority &&
        tsa::authority_trusted_at(*authority, info->generation_time, candidates, trusted)) {
        // A trusted time goes straight into the report. The return value carries only an
        // unverified time, so an empty result means either a trusted time or an unusable token.
        report.trusted_time = info->generation_time;
        return std::nullopt;
    }
    return info->generation_time;
}

void validate_cms(const cos::Document& document, ByteView file,
                  const std::vector<x509::Certificate>& trusted, SignatureReport& report,
                  ValidationCache& cache, const SignedRange& range) {
    const auto parsed = cms::parse_signed_data(range.contents);
    if (!parsed) {
        if (parsed.error().kind() == Error::Kind::Unsupported) {
            report.add_unsupported(parsed.error().text());
        } else {
            report.add_message(with_error(kUnreadable, parsed.error()));
        }
        return;
    }
    const cms::SignedData& data = *parsed;
    append_note_texts(report.messages, data.notes);
    const cms::SignerInfo& signer = data.signer;
    report.digest_algorithm = signer.digest_algorithm;
    report.timestamped = signer.timestamp_token.has_value();
    std::optional<der::Time> unverified_time;
    if (signer.timestamp_token) {
        unverified_time = embedded_timestamp(signer, trusted, report);
    }

    // The digest that the signed attributes must repeat or, when there are none, that the
    // signature value is checked against directly.
    Bytes content_digest;
    // An empty encapsulated content is a detached signature written with an empty eContent.
    if (!data.content || data.content->empty()) {
        // The hash runs over both ranges and leaves out the gap between them. With ranges [0,
        // 1000) and [3000, 5000) it covers 3000 bytes.
        content_digest = byte_range_digest(cache, signer.digest_algorithm, file, range.first_length,
                                           range.second_start, range.end);
    } else {
        // The encapsulated form carries the SHA-1 of the signed bytes as its content.
        const Bytes sha1 = byte_range_digest(cache, DigestAlgorithm::Sha1, file, range.first_length,
                                             range.second_start, range.end);
        // In this form the signature covers the encapsulated content, not the file, so this
        // comparison is the only link to the file's bytes. The digest taken afterwards is over the
        // content itself, in the signer's own algorithm.
        if (sha1 != *data.content) {
            report.add_message(Message(kAltered));
            return;
        }
        content_digest = digest(signer.digest_algorithm, *data.content);
    }
    // With signed attributes the signature value covers the attributes, so their message digest
    // must match the content or the signature would say nothing about the document. Without them,
    // a changed document shows up in verify_signer_info instead.
    if (signer.signed_attributes && signer.message_digest != content_digest) {
        report.add_message(Message(kAltered));
        return;
    }

    const x509::Certificate* certificate = data.signer_certificate();
    if (certificate == nullptr) {
        report.add_message(Message(kNoCertificate));
        return;
    }
    report.algorithm = certificate->public_key.name() + " with " +
                       std::string(digest_name(
                           signer.signature_algorithm.digest.value_or(signer.digest_algorithm)));
    report.signer_name = certificate->subject.display_name();

    Notes notes;
    const auto verified =
        cms::verify_signer_info(signer, certificate->public_key, content_digest, notes);
    // Two kinds of failure meet here: an error means the check could not be carried out, while a
    // false result means it ran and the value did not match. The messages below keep them apart.
    if (!verified || !*verified) {
        // trust_step is not reached on this path, so the certificate is stored here to let the
        // report still show whose signature failed.
        report.signer_certificate = *certificate;
        if (!verified && verified.error().kind() == Error::Kind::Unsupported) {
            report.add_unsupported(verified.error().text());
        } else if (!verified) {
            report.add_message(with_error(kNotChecked, verified.error()));
        } else {
            report.add_message(Message(kCorrupt));
        }
        return;
    }
    append_note_texts(report.messages, notes);
    // The signer and certificate pointers lead into data that lives only in this function, so they
    // are valid just for the duration of the call.
    trust_step(document, file, trusted, report, cache,
               VerifiedSignature{range.end, certificate, &data.certificates, signer.signing_time,
                                 unverified_time});
}

void validate_signature(const cos::Document& document, ByteView file,
                        const std::vector<x509::Certificate>& trusted,
                        const cos::Dictionary& signature, const DictionaryPlace& place,
                        SignatureReport& report, ValidationCache& cache) {
    read_signature_entries(document, signature, report);
    if (const auto subfilter = signature.get("SubFilter"); subfilter && subfilter->as_name()) {
        report.subfilter = cos::utf8::decode_lossy(*subfilter->as_name());
    }
    const auto version = open_signed_version(document, file, signature, place,
                                             kSignatureRangeFindings, report, cache);
    if (!version) {
        return;
    }
    // The certification read from the current document is replaced by the one in the signed
    // revision, so that entries changed after signing do not decide the level.
    if (version->document) read_certification(*version->document, *version->signature, report);
    // Any other SubFilter, and a missing one, is treated as CMS.
    if (report.subfilter == kLegacySubFilter) {
        validate_legacy_signature(document, file, trusted, signature, report, cache, version->range);
        return;
    }
    validate_cms(document, file, trusted, report, cache, version->range);
}

SignatureReport timestamp_report(std::string field_name) {
    SignatureReport report;
    report.field_name = std::move(field_name);
    report.is_signed = true;
    report.document_timestamp = true;
    report.timestamped = true;
    report.subfilter = "ETSI.RFC3161";
    return report;
}

}  // namespace

std::vector<SignatureReport> validate_signatures(const cos::Document& document, ByteView file,
                                                 const std::vector<x509::Certificate>& trusted,
                                                 ValidationCache& cache) {
    std::vector<SignatureReport> reports;
    const PageMap pages = page_map(document);
    // Ids of the values that fields refer to, gathered over the whole first pass so that the
    // second does not report the same time stamp twice. A value written directly in its field has
    // no id to record.
    std::set<cos::ObjectId> value_ids;
    for (const SignatureField& field : signature_fields(document)) {
        const cos::Object* value = field.dictionary.get("V");
        const std::optional<cos::ObjectId> value_id = value ? value->as_reference() : std::nullopt;
        if (value_id) {
            value_ids.insert(*value_id);
        }
        SignatureReport report;
        // Done before looking at the value, so unsigned fields get a place in their report too.
        place_widget(document, pages, field, report);
        report.field_name = field.full_name;
        const auto signature = signature_value_dict(field.dictionary, document);
        report.is_signed = signature.has_value();
        const DictionaryPlace place{value_id, field.full_name};
        if (!signature) {
            // An unsigned field: nothing to check.
        } else if (is_document_timestamp(*signature)) {
            // The time-stamp report starts afresh, so the placement found above has to be carried
            // over before it replaces the field's report.
            SignatureReport stamp = timestamp_report(field.full_name);
            stamp.page = report.page;
            stamp.rect = report.rect;
            stamp.visible = report.visible;
            report = std::move(stamp);
            validate_document_timestamp(document, file, *signature, place, report, cache, trusted);
        } else {
            validate_signature(document, file, trusted, *signature, place, report, cache);
        }
        reports.push_back(std::move(report));
    }

    const std::vector<cos::ObjectId> found = find_document_timestamps(document, cache);
    cos::ForkedDocument fork = document.fork();
    for (const cos::ObjectId& candidate : found) {
        // The set compares number and generation together, so the generation is taken from the
        // document as it stands now; an outdated one would miss the field's reference and yield a
        // second report.
        const cos::ObjectId id{candidate.number, fork.document.generation_of(candidate.number)};
        if (value_ids.contains(id)) {
            continue;
        }
        const auto loaded = cos::load_object_trimmed(fork, id.number);
        if (!loaded) {
            continue;
        }
        const cos::Dictionary* signature = dictionary_of(**loaded);
        // The object is tested again after loading: it must still be a time stamp dictionary, and
        // without a /ByteRange there are no signed bytes to check.
        if (signature == nullptr || !is_document_timestamp(*signature) ||
            !signature->contains_key("ByteRange")) {
            continue;
        }
        // No field gives a name here, so a fixed one is shown, while the place passed below
        // identifies the dictionary by id with an empty field name.
        SignatureReport report = timestamp_report(std::string(kTimestampFieldName));
        validate_document_timestamp(document, file, *signature, DictionaryPlace{id, {}}, report,
                                    cache, trusted);
        reports.push_back(std::move(report));
    }
    return reports;
}

std::vector<SignatureReport> validate_signatures_once(const cos::Document& document,
                                                      ByteView file,
                                                      const std::vector<x509::Certificate>& trusted) {
    ValidationCache cache;
    return validate_signatures(document, file, trusted, cache);
}

}  // namespace folionix::sign::pdf
