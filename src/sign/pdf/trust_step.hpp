#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "cos/document.hpp"
#include "sign/bytes.hpp"
#include "sign/der/time.hpp"
#include "sign/signature_report.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign::pdf {

class ValidationCache;

// What a signature whose value verified brings to the trust step.
struct VerifiedSignature {
    std::uint64_t signed_length = 0;
    const x509::Certificate* signer = nullptr;
    const std::vector<x509::Certificate>* carried = nullptr;  // the certificates it holds
    std::optional<der::Time> signing_time_attribute;
    // The time of an embedded time stamp whose authority is not trusted.
    std::optional<der::Time> unverified_timestamp_time;
};

// Completes the report of a signature whose value verified: signing time, chain and trust,
// revocation from the document's security store, the changes made after signing, the signer's
// validity and usage, the time-stamp notes and the final status. The report's status is Unknown
// on entry.
void trust_step(const cos::Document& document, ByteView file,
                const std::vector<x509::Certificate>& trusted, SignatureReport& report,
                ValidationCache& cache, const VerifiedSignature& signature);

// The later changes of a signature or time stamp whose signed bytes end at `signed_length`:
// unchanged when only white space follows them, else the signed version compared with the
// document.
ChangeSummary later_changes_of(const cos::Document& document, ByteView file, ValidationCache& cache,
                               std::uint64_t signed_length, bool certified,
                               std::uint8_t permission);

// The three sentences that report later changes, in the wording of what was applied.
struct LaterChangeTexts {
    std::string_view unchanged;
    std::string_view permitted;      // {}: the kinds of change
    std::string_view not_permitted;  // {}: the kinds of change
};

// Stores the changes in the report and says what they are; true when they are not permitted
// (that message decides the report's status).
bool report_later_changes(SignatureReport& report, ChangeSummary changes,
                          const LaterChangeTexts& texts);

}  // namespace folionix::sign::pdf
