#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"

// What stands between a document and PDF/A-2b or -3b: a fixed set of rules, each finding with
// its clause, message, page and whether the automatic fixes repair it. Not a full validator:
// no findings means only that these rules found nothing.
namespace folionix::preflight {

enum class PdfaLevel : std::uint8_t { A2b = 0, A3b = 1 };

// "PDF/A-2b", "PDF/A-3b"; the part digit "2", "3".
std::string_view level_label(PdfaLevel level);
int level_part(PdfaLevel level);

struct Issue {
    std::string_view clause;    // ISO 19005 clause, e.g. "6.6.2.1"
    std::string message;        // the template with its "{}" filled by the detail
    std::string_view template_text;  // the English template: the translation key
    std::optional<std::string> detail;
    std::optional<std::size_t> page;  // zero-based
    bool fixable = false;

    // The message in the interface language: `translate` of the template, then the detail
    // filled into its first "{}".
    std::string translated_message(const std::function<std::string(std::string_view)>& translate) const;
};

std::vector<Issue> check_pdfa(const cos::Document& document, PdfaLevel level);

}  // namespace folionix::preflight
