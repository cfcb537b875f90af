/*
 * Judges a document time stamp in stages and writes the outcome into the caller's report. The
 * signed version is opened first, the token in its gap is read, the digest of the covered bytes is
 * compared with the token's imprint, later changes are weighed, and the authority's chain is
 * tested last. A stage that fails returns at once, so the order decides which finding the reader
 * gets: an altered document is reported as altered, with nothing said about trust.
 */
#include "sign/pdf/document_timestamp.hpp"
#include "sign/pdf/report_notes.hpp"

#include <array>

#include "sign/cms/signed_data.hpp"
#include "sign/pdf/certificate_checks.hpp"
#include "sign/pdf/dict_readers.hpp"
#include "sign/pdf/trust_step.hpp"
#include "sign/pdf/validation_cache.hpp"
#include "sign/tsa/timestamp.hpp"

namespace folionix::sign::pdf {
namespace {

constexpr std::string_view kTokenUnreadable = "The timestamp token could not be read ({}).";
constexpr std::string_view kAltered =
    "The document has been altered or corrupted since the timestamp was applied.";
constexpr std::string_view kAuthorityNotValid =
    "The timestamp authority's certificate was not valid at the time of timestamping.";
constexpr std::string_view kUnchanged =
    "This document has not been modified since this timestamp was applied.";
constexpr std::string_view kPermitted =
    "The document has been modified since this timestamp was applied, but the changes are "
    "permitted ({}).";
constexpr std::string_view kNotPermitted =
    "The document has been altered since this timestamp was applied in ways it does not permit "
    "({}).";
constexpr std::string_view kTrusted = "The timestamp token is valid and its authority is trusted.";
constexpr std::string_view kNotTrusted =
    "The timestamp token is valid, but the timestamp authority is not in your list of trusted "
    "certificates.";

}  // namespace

void validate_document_timestamp(const cos::Document& document, ByteView file,
                                 const cos::Dictionary& signature, const DictionaryPlace& place,
                                 SignatureReport& report, ValidationCache& cache,
                                 const std::vector<x509::Certificate>& trusted) {
    report.signing_time_text = dict_text(document, signature, "M");
    const auto version = open_signed_version(document, file, signature, place,
                                             kTimestampRangeFindings, report, cache);
    if (!version) {
        return;
    }
    const SignedRange& range = version->range;

    const auto info = tsa::verify_token(range.contents);
    if (!info) {
        report.add_message(
            Message(kTokenUnreadable, MessageArg{MessageArg::Text{info.error().to_string()}}));
        return;
    }
    report.digest_algorithm = info->algorithm;
    report.trusted_time = info->generation_time;
    report.algorithm = fmt::format("RFC 3161 timestamp ({})", digest_name(info->algorithm));

    // The two spans are hashed as one message, leaving out the gap that holds the token. With
    // first_length 100, second_start 300 and end 450, bytes 0 to 99 and 300 to 449 are covered.
    // Neither call checks bounds, so the range must already fit the file.
    const std::array<ByteView, 2> ranges = {
        file.first(range.first_length),
        file.subspan(range.second_start, range.end - range.second_start)};
    if (digest(info->algorithm, ranges) != info->imprint) {
        report.add_message(Message(kAltered));
        return;
    }

    const auto authority = tsa::authority_certificate(range.contents);
    if (authority) {
        report.signer_name = authority->subject.display_name();
        report.signer_certificate = *authority;
        // Validity is measured at the token's own time, not today, so a certificate that has
        // expired since then still counts.
        if (!authority->valid_at(info->generation_time)) {
            report.status = SignatureStatus::Unknown;
            report.messages.emplace_back(kAuthorityNotValid);
        }
    }

    // A true result ends the validation here, before the trust messages below.
    if (report_later_changes(report, later_changes_of(document, file, cache, range.end, false, 0),
                             {kUnchanged, kPermitted, kNotPermitted})) {
        return;
    }

    // The pool for building the chain joins the token's certificates with the trusted ones; which
    // of them are trusted is still told by the separate last argument.
    std::vector<x509::Certificate> candidates = cms::certificates_of(range.contents);
    append_certificate_clones(candidates, trusted);
    const bool valid = authority && authority->valid_at(info->generation_time);
    // An authority is trusted only for certificates issued for time stamping, so that no other
    // certificate under a trusted root can vouch for a time.
    const bool chained = authority && tsa::issued_for_time_stamping(*authority) &&
                         tsa::authority_chain_trusted(*authority, candidates,
                                                      info->generation_time, trusted);
    if (valid && chained) {
        report.status = SignatureStatus::Valid;
        report.messages.emplace_back(kTrusted);
    } else if (chained) {
        // Chained but not valid at that time: the message saying so was added above, so only the
        // status is set.
        report.status = SignatureStatus::Unknown;
    } else {
        report.status = SignatureStatus::Unknown;
        report.messages.emplace_back(kNotTrusted);
    }
}

}  // namespace folionix::sign::pdf
