/*
 * Names a batch's PDFs in two steps, a stem and then a free name, with one set of taken names
 * passed through the whole batch.
 */
#include "ui/files/batch_names.hpp"

#include <fmt/format.h>

#include "i18n/interface_labels.hpp"
#include "ui/files/file_names.hpp"

namespace folionix::ui::files {

std::string batch_output_stem(std::string_view input_name) {
    // "a.b.docx" is cut to "a"; ".docx" leaves nothing.
    std::string stem = output_stem(input_name.substr(0, input_name.find('.')));
    return stem.empty() ? std::string("document") : stem;
}

std::optional<std::string> take_batch_output_name(
    std::string_view stem, std::unordered_set<std::string>& taken,
    const std::function<bool(std::string_view)>& exists) {
    for (int j = 1; j <= 9999; ++j) {
        std::string candidate =
            j == 1 ? fmt::format("{}.pdf", stem) : fmt::format("{} ({}).pdf", stem, j);
        // The set holds lowered names, so "A.pdf" blocks "a.pdf".
        std::string lowered = i18n::unicode_lower(candidate);
        if (taken.contains(lowered)) continue;
        if (exists && exists(candidate)) continue;
        taken.insert(std::move(lowered));
        return candidate;
    }
    return std::nullopt;
}

}  // namespace folionix::ui::files
