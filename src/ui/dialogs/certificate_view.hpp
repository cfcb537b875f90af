#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the Certificate Viewer shows of one certificate: the summary and the details, each a
// list of label and value. The labels are static English texts, translated when drawn.
namespace folionix::ui::dialogs {

using CertificateField = std::pair<std::string_view, std::string>;

struct CertificateView {
    std::string subject;  // the heading: whom the certificate was issued to
    std::vector<CertificateField> summary;
    std::vector<CertificateField> details;
};

// The labels in the order the viewer lists them.
std::span<const std::string_view> certificate_summary_labels();
std::span<const std::string_view> certificate_detail_labels();

// A view with every label of both lists, in order, and the values given by `value_of` (empty
// where it has none), so a partly read certificate still shows every row.
template <typename ValueOf>
CertificateView certificate_view_of(std::string subject, ValueOf value_of) {
    CertificateView view{std::move(subject), {}, {}};
    for (std::string_view label : certificate_summary_labels())
        view.summary.emplace_back(label, value_of(label));
    for (std::string_view label : certificate_detail_labels())
        view.details.emplace_back(label, value_of(label));
    return view;
}

}  // namespace folionix::ui::dialogs
