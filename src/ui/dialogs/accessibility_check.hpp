#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "a11y/checker/check_document.hpp"
#include "ui/dialogs/accessibility_options.hpp"

// The interface side of a check: the options a run takes from the dialog's choices, the report
// kept for the Accessibility page, and the words of the status line.
namespace folionix::ui::a11y_ui {

namespace checker = folionix::a11y::checker;

// A report and the document it is of.
struct KeptReport {
    std::uint64_t document = 0;
    checker::Report report;
};

// Rules the user skipped, as (document, rule), until "Start Checking" clears that document's.
// Kept beside the report, not in it: they outlive any one run.
using SkippedRules = std::set<std::pair<std::uint64_t, checker::RuleId>>;

struct CheckerState {
    // The latest run's report and its document; none before the first run.
    std::optional<KeptReport> report;
    std::optional<checker::Options> last_options;
    // The run before the latest, kept only when both ran the same rules on the same pages of
    // the same document: what the results page compares with.
    std::optional<KeptReport> previous;
    // The results page's own display choices; no run resets them.
    std::set<std::uint8_t> collapsed_categories;
    std::set<checker::RuleId> expanded_rules;
    std::optional<checker::RuleId> explained_rule;
};

// The kept report when it is of `document`; null otherwise.
const checker::Report* report_of(const CheckerState& state, std::uint64_t document);

// Keeps a new run's report. A run of the user's chosen rules (`chosen`) reports the document's
// skipped rules as Skipped without findings, and keeps the report so far as `previous` when it
// repeats the last run's rules and pages on the same document; any other run clears `previous`.
void keep_run(CheckerState& state, const SkippedRules& skipped, std::uint64_t document,
              checker::Options options, checker::Report report, bool chosen);
// Skips a rule of the kept report's document from now on and in the kept report at once.
void skip_rule(CheckerState& state, SkippedRules& skipped, checker::RuleId rule);
// Forgets the rules skipped on one document.
void forget_skipped(SkippedRules& skipped, std::uint64_t document);

// The rules chosen, and every page or the chosen range clamped to the document (at least one).
checker::Options check_options(const CheckerOptions& options, std::uint64_t page_count);
// Only the rules about untagged content, on every page.
checker::Options untagged_options();

// The status line after a check: the problems found, else what needs a manual check or was
// skipped, counted in rules.
std::string checker_status(const checker::Report& report);
// "Found {n} untagged content problems." (one: "problem.") or "No untagged content was found.".
std::string untagged_status(const checker::Report& report);

// The document's file name without its ".pdf" and ".PDF" endings, with " Accessibility
// Report.html" after it.
std::string report_file_name(std::string_view document_name);

}  // namespace folionix::ui::a11y_ui
