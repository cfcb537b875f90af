#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sign/der/time.hpp"
#include "sign/digest.hpp"
#include "sign/message.hpp"
#include "sign/pdf/later_changes.hpp"
#include "sign/x509/certificate.hpp"

namespace folionix::sign {

// The order is the value order: what a report's status byte holds.
enum class SignatureStatus : std::uint8_t {
    Valid,    // verifies, and the trust step accepts the signer
    Unknown,  // not decided, unsigned, an unknown signer or something the library cannot check
    Invalid,  // a finding shows the signature or the signed bytes to be wrong
};

inline constexpr std::string_view kCantCheckYetMessage =
    "Folionix can't check this signature yet: {}.";

// The result of validating one signature field or document time stamp. It holds only copies,
// so it outlives the document and may go to other threads.
struct SignatureReport {
    std::string field_name;
    std::optional<std::uint64_t> page;
    std::optional<std::array<double, 4>> rect;  // normalised x0 <= x1, y0 <= y1
    bool visible = false;
    bool is_signed = false;
    bool document_timestamp = false;
    bool timestamped = false;
    std::optional<std::string> signer_name;
    std::optional<std::string> signing_time_text;
    std::optional<std::string> reason;
    std::optional<std::string> location;
    std::optional<std::string> contact_info;
    std::optional<std::string> subfilter;
    std::optional<std::string> algorithm;
    std::optional<DigestAlgorithm> digest_algorithm;
    bool certified = false;
    std::uint8_t mdp_permission = 0;
    std::uint64_t signed_length = 0;
    std::uint64_t revision = 0;
    std::optional<x509::Certificate> signer_certificate;
    std::vector<x509::Certificate> certificate_chain;
    std::optional<der::Time> signing_time;
    std::optional<der::Time> trusted_time;
    // Unchanged also while the analysis has not run.
    pdf::ChangeSummary later_changes{pdf::ChangeVerdict::Unchanged, {}};
    std::vector<Message> messages;
    SignatureStatus status = SignatureStatus::Unknown;

    // A finding: whatever the status was, the signature is now invalid.
    void add_message(Message message);
    // Well formed but beyond the library (the error's own text, without the "not supported: "
    // of its display): the validity stays unknown instead of invalid.
    void add_unsupported(std::string text);
};

}  // namespace folionix::sign
