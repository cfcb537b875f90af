#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "a11y/checker/check_document.hpp"
#include "ui/dialogs/accessibility_options.hpp"

// The interface side of a check: the options a run takes from the dialog's choices, the report
// kept for the Accessibility page, and the words of the status line.
namespace folionix::ui::a11y {

namespace checker = folionix::a11y::checker;

struct CheckerState {
    std::optional<std::uint64_t> document;  // whose report is kept
    checker::Report report;
    std::optional<checker::Options> last_options;
};

// The rules chosen, and every page or the chosen range clamped to the document (at least one).
checker::Options check_options(const CheckerOptions& options, std::uint64_t page_count);
// Only the rules about untagged content, on every page.
checker::Options untagged_options();

// The status line after a check: the problems found, else what needs a manual check or was
// skipped, counted in rules.
std::string checker_status(const checker::Report& report);
// "Found {n} untagged content problems." or "No untagged content was found.".
std::string untagged_status(const checker::Report& report);

// The document's file name without its ".pdf" and ".PDF" endings, with " Accessibility
// Report.html" after it.
std::string report_file_name(std::string_view document_name);

}  // namespace folionix::ui::a11y
