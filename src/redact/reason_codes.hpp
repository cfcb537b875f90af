#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The legal reason codes a redaction overlay may print instead of typed text.
namespace folionix::redact {

struct CodeSet {
    std::string_view id;     // the key the preferences store
    std::string_view label;  // shown to the user
    std::span<const std::string_view> codes;
};

// "U.S. FOIA" and "U.S. Privacy Act", in this order.
const std::array<CodeSet, 2>& code_sets();

// The chosen codes in the set's order, each once, joined by ", "; empty for none chosen; none
// when the set is empty or a chosen code is not one of its codes.
std::optional<std::string> reason_codes_text(const CodeSet& set,
                                             std::span<const std::string_view> chosen);

}  // namespace folionix::redact
