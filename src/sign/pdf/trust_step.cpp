/*
 * Takes a signature from its verified state to a final status and the messages that explain it.
 * trust_step settles the signing time, builds the certificate chain, then checks revocation, later
 * changes to the document, the certificate's validity period and its permitted usage, in that
 * order. A single flag records whether one of these has settled the status; trust in the chain
 * decides it only if none has. Messages are appended as the checks run, so their order in the
 * report follows the order of the code.
 */
#include "sign/pdf/trust_step.hpp"
#include "sign/pdf/report_notes.hpp"

#include <algorithm>
#include <string>

#include "sign/pdf/dss_streams.hpp"
#include "sign/pdf/pdf_date.hpp"
#include "sign/pdf/validation_cache.hpp"
#include "sign/revocation/crl.hpp"
#include "sign/revocation/ocsp.hpp"
#include "sign/x509/chain.hpp"

namespace folionix::sign::pdf {
namespace {

using revocation::RevocationStatus;

// The slot lists the sources asked, then the time of revocation.
constexpr std::string_view kRevoked = "The signer's certificate has been revoked ({}).";
constexpr std::string_view kNotRevoked =
    "The document's embedded revocation information shows that the signer's certificate has not "
    "been revoked.";
constexpr std::string_view kUnchanged =
    "This document has not been modified since this signature was applied.";
// The slot here and in the next text takes the categories of change.
constexpr std::string_view kPermitted =
    "The document has been modified since this signature was applied, but the changes are "
    "permitted ({}).";
constexpr std::string_view kNotPermitted =
    "The document has been altered since this signature was applied in ways it does not permit "
    "({}).";
constexpr std::string_view kNotValidAtSigning =
    "The signer's certificate was not valid at the time of signing.";
constexpr std::string_view kIdentityValid = "The signer's identity is valid.";
constexpr std::string_view kIdentityUnknown =
    "The signer's identity is unknown because it has not been included in your list of trusted "
    "certificates and none of its parent certificates are trusted certificates.";
constexpr std::string_view kTimestamped = "The signature includes an embedded timestamp.";
constexpr std::string_view kSignerClock =
    "Signing time is from the clock on the signer's computer.";
constexpr std::string_view kTrustedTime =
    "The embedded timestamp token is valid and its authority is trusted; trusted time is {}.";
constexpr std::string_view kUnverifiedTime =
    "The signature carries an unverified timestamp ({}): the timestamp authority is not in your "
    "list of trusted certificates, so the signing time claimed by the signer is used instead.";

// NUL counts as white space in PDF syntax, so zero padding after the signed bytes is not a change.
bool is_pdf_white_space(std::uint8_t byte) {
    return byte == 0 || byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r' || byte == ' ';
}

// The /DSS dictionary of the catalog, when there is one.
std::optional<cos::Dictionary> security_store(const cos::Document& document) {
    const auto root = document.trailer.get_reference("Root");
    if (!root) {
        return std::nullopt;
    }
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* entries = catalog->as_dict();
    const cos::Object* dss = entries ? entries->get("DSS") : nullptr;
    if (dss == nullptr) {
        return std::nullopt;
    }
    return document.resolve_dict(*dss);
}

// Sources are kept in the order asked, with repeats. A good answer followed by a revocation leaves
// both good and revoked_since set, so revoked_since has to be tested first.
struct RevocationFinding {
    std::vector<std::string> sources;
    bool good = false;
    std::optional<der::Time> revoked_since;
};

// Asks every CRL, then every OCSP response, of the security store about the chain's first
// certificate until one revokes it.
RevocationFinding check_revocation(const cos::Document& document,
                                   const std::vector<const x509::Certificate*>& chain,
                                   const der::Time& time) {
    RevocationFinding finding;
    const auto dss = security_store(document);
    // Without a security store the finding stays empty, which the caller reports as neither
    // revoked nor good.
    if (!dss) {
        return finding;
    }
    const x509::Certificate& certificate = *chain.front();
    // A chain of one certificate has no separate issuer, so the certificate stands in for its own.
    // The chain must not be empty.
    const x509::Certificate& issuer = chain.size() >= 2 ? *chain[1] : *chain.front();
    // Notes one answer and returns whether a revocation is now known, which ends the search. An
    // answer that is neither good nor revoked still adds its source.
    const auto record = [&](const RevocationStatus& status, std::string_view source) {
        finding.sources.emplace_back(source);
        if (status.kind == RevocationStatus::Kind::Good) {
            finding.good = true;
        } else if (status.kind == RevocationStatus::Kind::Revoked) {
            finding.revoked_since = status.revocation_time;
        }
        return finding.revoked_since.has_value();
    };
    for (const Bytes& data : dss_streams(*dss, document, "CRLs")) {
        const auto crl = revocation::parse_crl(data);
        // Data that does not parse is passed over and leaves no source behind.
        if (crl && record(revocation::crl_status(*crl, certificate, issuer, time), "CRL")) {
            return finding;
        }
    }
    for (const Bytes& data : dss_streams(*dss, document, "OCSPs")) {
        const auto response = revocation::parse_ocsp_response(data);
        if (response &&
            record(revocation::ocsp_status(*response, certificate, issuer, time), "OCSP")) {
            return finding;
        }
    }
    return finding;
}

}  // namespace

// signed_length must not exceed the file's size, as subspan does not check it. An empty rest or
// pure white space is settled without opening the signed version; anything else is compared with
// it.
ChangeSummary later_changes_of(const cos::Document& document, ByteView file, ValidationCache& cache,
                               std::uint64_t signed_length, bool certified,
                               std::uint8_t permission) {
    const ByteView rest = file.subspan(signed_length);
    if (std::all_of(rest.begin(), rest.end(), is_pdf_white_space)) {
        return {ChangeVerdict::Unchanged, {}};
    }
    const auto signed_version = open_cached_document(cache, document, file, signed_length);
    // A signed version that does not open is passed on as a null pointer, leaving the verdict to
    // changes_after_signing.
    return changes_after_signing(document, signed_version ? &*signed_version : nullptr, certified,
                                 permission);
}

// Stores the summary, adds the matching text and returns true only for changes that are not
// permitted, so the caller knows the status is settled.
bool report_later_changes(SignatureReport& report, ChangeSummary changes,
                          const LaterChangeTexts& texts) {
    report.later_changes = std::move(changes);
    // Built from the report's copy, because changes has just been moved from.
    const MessageArg categories{MessageArg::List{report.later_changes.categories}};
    switch (report.later_changes.verdict) {
        case ChangeVerdict::Unchanged:
            report.messages.emplace_back(texts.unchanged);
            return false;
        case ChangeVerdict::Permitted:
            report.messages.emplace_back(texts.permitted, categories);
            return false;
        case ChangeVerdict::NotPermitted:
            report.add_message(Message(texts.not_permitted, categories));
            return true;
    }
    return false;
}

// signature.signer and signature.carried are dereferenced without a test, so both must be set.
// report.trusted_time, signing_time_text, certified and mdp_permission are read here and have to
// be filled in beforehand.
void trust_step(const cos::Document& document, ByteView file,
                const std::vector<x509::Certificate>& trusted, SignatureReport& report,
                ValidationCache& cache, const VerifiedSignature& signature) {
    const x509::Certificate& signer = *signature.signer;
    report.signing_time = signature.signing_time_attribute;
    // The time in the signature's attribute takes precedence; the dictionary's date text is used
    // only when there is none.
    if (!report.signing_time && report.signing_time_text) {
        report.signing_time = pdf_date_to_time(*report.signing_time_text);
    }

    std::vector<x509::Certificate> candidates = *signature.carried;
    append_certificate_clones(candidates, trusted);
    // Trusted time outranks the signer's claimed time. With neither, the revocation and validity
    // checks below are both skipped.
    const std::optional<der::Time> reference =
        report.trusted_time ? report.trusted_time : report.signing_time;
    const x509::Chain chain = x509::build_chain(signer, candidates, reference);
    // Any link may be the trusted one, compared byte for byte by its DER encoding. A trusted
    // intermediate, or the signer's own certificate in the list, is enough without reaching a
    // root.
    const bool is_trusted = std::any_of(
        chain.certificates.begin(), chain.certificates.end(), [&](const x509::Certificate* link) {
            return std::any_of(
                trusted.begin(), trusted.end(),
                [&](const x509::Certificate& anchor) { return anchor.der == link->der; });
        });
    // Cleared first so that a reused report does not gather two chains. The links are pointers,
    // and the report takes copies that outlive this call.
    report.certificate_chain.clear();
    for (const x509::Certificate* link : chain.certificates) {
        report.certificate_chain.push_back(*link);
    }
    report.signer_certificate = signer;
    if (!is_trusted) {
        push_optional_message(report.messages, chain.problem);
    }

    // Each problem decides the status once; later, milder ones leave it alone.
    bool decided = false;
    if (reference) {
        const RevocationFinding revocation =
            check_revocation(document, chain.certificates, *reference);
        if (revocation.revoked_since) {
            // With a CRL and an OCSP response asked, the slot reads "CRL, OCSP, " followed by the
            // revocation time.
            std::string slot;
            for (const std::string& source : revocation.sources) {
                slot += source + ", ";
            }
            slot += revocation.revoked_since->to_string();
            report.add_message(Message(kRevoked, MessageArg{MessageArg::Text{std::move(slot)}}));
            decided = true;
        } else if (revocation.good) {
            report.messages.emplace_back(kNotRevoked);
        }
    }

    // Runs even after a revocation was found, so the report still describes the later changes.
    if (report_later_changes(report,
                             later_changes_of(document, file, cache, signature.signed_length,
                                              report.certified, report.mdp_permission),
                             {kUnchanged, kPermitted, kNotPermitted})) {
        decided = true;
    }

    // The message is added in any case, but the status becomes Unknown only if no earlier problem
    // settled it.
    if (reference && !signer.valid_at(*reference)) {
        report.messages.emplace_back(kNotValidAtSigning);
        if (!decided) {
            report.status = SignatureStatus::Unknown;
        }
        decided = true;
    }
    // A returned value is the message of a problem with the certificate's usage; none means it may
    // sign.
    if (auto usage = x509::check_signing_certificate(signer)) {
        report.messages.push_back(std::move(*usage));
        if (!decided) {
            report.status = SignatureStatus::Unknown;
        }
        decided = true;
    }
    // The identity is reported separately from the status: a trusted signer whose certificate had
    // expired gets kIdentityValid while the status stays Unknown.
    report.messages.emplace_back(is_trusted ? kIdentityValid : kIdentityUnknown);
    // Valid is reached only here, with a trusted chain and no problem above.
    if (!decided) {
        report.status = is_trusted ? SignatureStatus::Valid : SignatureStatus::Unknown;
    }

    report.messages.emplace_back(report.timestamped ? kTimestamped : kSignerClock);
    // A trusted time suppresses the note on an unverified one, so at most one of the two is added.
    if (report.trusted_time) {
        report.messages.emplace_back(
            kTrustedTime, MessageArg{MessageArg::Text{report.trusted_time->to_string()}});
    } else if (signature.unverified_timestamp_time) {
        report.messages.emplace_back(
            kUnverifiedTime,
            MessageArg{MessageArg::Text{signature.unverified_timestamp_time->to_string()}});
    }
}

}  // namespace folionix::sign::pdf
