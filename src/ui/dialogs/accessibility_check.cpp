/*
 * Turns the dialog's choices into checker options, keeps the reports that come back and words the
 * status line. The checker itself is run by the caller, between building the options and handing
 * them with the report to keep_run. Skipped rules live in a set apart from the state, so keep_run
 * can apply them again to each chosen run.
 */
#include "ui/dialogs/accessibility_check.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::a11y_ui {

namespace {

std::size_t count(const checker::Report& report, checker::RuleStatus status) {
    return static_cast<std::size_t>(std::count_if(
        report.begin(), report.end(), [&](const auto& result) { return result.status == status; }));
}

}  // namespace

checker::Options check_options(const CheckerOptions& options, std::uint64_t page_count) {
    // The ticked rules as they are: with none ticked every rule comes back skipped.
    checker::Options out;
    out.rules.insert(options.enabled_rules.begin(), options.enabled_rules.end());
    // Leaving the pages unset stands for the whole document.
    if (options.all_pages) return out;
    std::uint64_t first = options.first_page, last = options.last_page;
    clamp_range(first, last, page_count);
    std::vector<std::uint64_t> selected;
    // The dialog counts pages from 1 and the checker from 0: 3 to 5 becomes 2, 3, 4. The clamp
    // above makes first at least 1, so the subtraction can't wrap.
    for (std::uint64_t page = first; page <= last; ++page) selected.push_back(page - 1);
    out.pages = std::move(selected);
    return out;
}

void keep_run(CheckerState& state, const SkippedRules& skipped, std::uint64_t document,
              checker::Options options, checker::Report report, bool chosen) {
    for (checker::RuleResult& result : report) {
        // Runs not chosen by the user keep their findings, even for rules skipped on this
        // document.
        if (!chosen || !skipped.contains({document, result.rule})) continue;
        result.status = checker::RuleStatus::Skipped;
        result.findings.clear();
    }
    // This must be settled before the state is overwritten below, as it compares the new run with
    // the kept report and options.
    const bool same_run = chosen && state.last_options && state.report &&
                          state.report->document == document &&
                          state.last_options->rules == options.rules &&
                          state.last_options->pages == options.pages;
    state.previous.reset();
    // The old report moves out before the new one takes its place; the other way round, the
    // results page would compare a run with itself.
    if (same_run) state.previous = std::move(state.report);
    state.report = KeptReport{document, std::move(report)};
    // Stored after every run, chosen or not, so the next comparison is with the run just before
    // it.
    state.last_options = std::move(options);
}

const checker::Report* report_of(const CheckerState& state, std::uint64_t document) {
    // The pointer leads into the state, and the next keep_run replaces the report behind it.
    return state.report && state.report->document == document ? &state.report->report : nullptr;
}

void skip_rule(CheckerState& state, SkippedRules& skipped, checker::RuleId rule) {
    if (!state.report) return;
    // The set entry makes later chosen runs skip the rule; the loop below only updates the report
    // already kept. The previous report is left as it was.
    skipped.insert({state.report->document, rule});
    for (checker::RuleResult& result : state.report->report) {
        if (result.rule != rule) continue;
        result.status = checker::RuleStatus::Skipped;
        result.findings.clear();
    }
}

void forget_skipped(SkippedRules& skipped, std::uint64_t document) {
    // The kept report still shows these rules as Skipped, since their findings were cleared; a new
    // run brings them back.
    std::erase_if(skipped, [&](const auto& entry) { return entry.first == document; });
}

checker::Options untagged_options() {
    checker::Options out;
    // Positions in the RULES table: tagged page content, tagged annotations and tagged form
    // fields. Reordering that table would change what this checks.
    out.rules = {8, 9, 17};
    return out;
}

std::string checker_status(const checker::Report& report) {
    const std::size_t failed = count(report, checker::RuleStatus::Failed);
    const std::size_t manual = count(report, checker::RuleStatus::Manual);
    const std::size_t skipped = count(report, checker::RuleStatus::Skipped);
    // Failures hide the other counts: 2 failed and 3 manual rules report only the 2 problems. One
    // problem has its own sentence because the other is plural.
    if (failed == 1) {
        return std::string(i18n::tr(
            "The checker found 1 problem which may prevent the document from being fully accessible."));
    }
    if (failed > 1) {
        return i18n::fill_placeholders(i18n::tr("The checker found {n} problems which may prevent "
                                                "the document from being fully accessible."),
                                       {{"n", std::to_string(failed)}});
    }
    if (manual > 0) return fmt::format("{}: {}", i18n::tr("Needs manual check"), manual);
    if (skipped > 0) return fmt::format("{}: {}", i18n::tr("Skipped"), skipped);
    return std::string(i18n::tr("The checker found no problems in this document."));
}

std::string untagged_status(const checker::Report& report) {
    const std::size_t failed = count(report, checker::RuleStatus::Failed);
    if (failed == 0) return std::string(i18n::tr("No untagged content was found."));
    return i18n::tr_plural(i18n::current_language(), failed, "Found {n} untagged content problem.",
                           "Found {n} untagged content problems.");
}

std::string report_file_name(std::string_view name) {
    while (name.ends_with(".pdf")) name.remove_suffix(4);
    while (name.ends_with(".PDF")) name.remove_suffix(4);
    // Repeated endings are gone by now: "a.pdf.pdf" gives "a Accessibility Report.html".
    return std::string(name) + " Accessibility Report.html";
}

}  // namespace folionix::ui::a11y_ui
