/*
 * Supplies the fixed row labels of the certificate viewer, which certificate_view_of uses both as
 * captions and as the keys it passes to `value_of`.
 */
#include "ui/dialogs/certificate_view.hpp"

#include <array>

namespace folionix::ui::dialogs {

std::span<const std::string_view> certificate_summary_labels() {
    // Static storage is required, as the returned span refers to this array after the function
    // ends.
    static constexpr std::array<std::string_view, 5> labels{"Issued to", "Issued by", "Valid from",
                                                            "Valid to", "Intended usage"};
    return labels;
}

std::span<const std::string_view> certificate_detail_labels() {
    static constexpr std::array<std::string_view, 12> labels{
        "Version",       "Serial number",     "Issuer",       "Subject",
        "Validity starts", "Validity ends",   "Public key",   "Basic constraints",
        "Key usage",     "Self-signed",       "SHA-1 digest", "SHA-256 digest"};
    return labels;
}

}  // namespace folionix::ui::dialogs
