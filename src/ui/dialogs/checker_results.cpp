/*
 * Turns an accessibility report into the texts and requests of the results panel. Counts per
 * status feed the summary and the manual-check line, which are built to complement each other,
 * while headings, rows and comparison lines read the rule results directly. The functions keep no
 * state, and names pass through the translation lookup as each text is made. finding_action turns
 * a clicked finding into a request for the panel host to carry out.
 */
#include "ui/dialogs/checker_results.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::a11y_ui {

namespace {

using checker::RuleStatus;

// Sets the order of the count lines that open a comparison.
constexpr std::array<RuleStatus, 4> kStatusOrder{RuleStatus::Passed, RuleStatus::Failed,
                                                 RuleStatus::Manual, RuleStatus::Skipped};

std::string status_name(RuleStatus status) {
    return std::string(i18n::tr(checker::status_label(status)));
}

std::size_t count_of(const checker::Report& report, RuleStatus status) {
    return static_cast<std::size_t>(
        std::ranges::count(report, status, &checker::RuleResult::status));
}

std::string issues(std::size_t failed) {
    // The singular is a text of its own, so a translation need not derive it from the plural.
    if (failed == 1)
        return std::string(i18n::tr("1 issue"));
    return i18n::fill_placeholders(i18n::tr("{n} issues"), {{"n", std::to_string(failed)}});
}

}  // namespace

StatusCounts status_counts(const checker::Report& report) {
    // The values are positional and must follow the field order of StatusCounts: failed, manual,
    // skipped.
    return {count_of(report, RuleStatus::Failed), count_of(report, RuleStatus::Manual),
            count_of(report, RuleStatus::Skipped)};
}

std::string results_summary(const checker::Report& report) {
    const StatusCounts counts = status_counts(report);
    // The first status with a count wins. With no failures, 3 manual checks and 2 skipped rules,
    // only the manual count is shown.
    if (counts.failed > 0)
        return issues(counts.failed);
    // The colon and the count are not part of the translated text.
    if (counts.manual > 0)
        return fmt::format("{}: {}", status_name(RuleStatus::Manual), counts.manual);
    if (counts.skipped > 0)
        return fmt::format("{}: {}", status_name(RuleStatus::Skipped), counts.skipped);
    return std::string(i18n::tr("No issues found"));
}

std::optional<std::string> manual_check_line(const checker::Report& report) {
    const StatusCounts counts = status_counts(report);
    // Without failures results_summary already shows the manual count, so a line here would repeat
    // it. With 2 failed and 3 manual, the summary says "2 issues" and this line adds the 3.
    if (counts.failed == 0 || counts.manual == 0)
        return std::nullopt;
    return fmt::format("{}: {}", status_name(RuleStatus::Manual), counts.manual);
}

CategoryHeading category_heading(const checker::Report& report, std::uint8_t category) {
    CategoryHeading heading;
    for (const checker::RuleResult& result : report) {
        // Failed rules are counted, not their findings: one failed rule with five findings adds 1.
        // `category` has to be the numeric value of a RuleGroup, since it is also cast back to
        // look up the name.
        if (static_cast<std::uint8_t>(checker::rule_group(result.rule)) == category &&
            result.status == RuleStatus::Failed) {
            ++heading.failed;
        }
    }
    const std::string label(
        i18n::tr(checker::group_name(static_cast<checker::RuleGroup>(category))));
    if (heading.failed == 0) {
        heading.text = label;
    } else if (heading.failed == 1) {
        // The translated label goes in through a placeholder, so a translation can place it
        // anywhere in the heading.
        heading.text = i18n::fill_placeholders(i18n::tr("{label} (1 issue)"), {{"label", label}});
    } else {
        heading.text =
            i18n::fill_placeholders(i18n::tr("{label} ({n} issues)"),
                                    {{"label", label}, {"n", std::to_string(heading.failed)}});
    }
    return heading;
}

std::string rule_row_text(const checker::RuleResult& result) {
    return fmt::format("{} - {}", i18n::tr(checker::rule_name(result.rule)),
                       status_name(result.status));
}

std::vector<std::string> compare_lines(const checker::Report& before, const checker::Report& now) {
    std::vector<std::string> lines;
    for (const RuleStatus status : kStatusOrder) {
        lines.push_back(fmt::format("{}: {} \u2192 {}", status_name(status),
                                    count_of(before, status), count_of(now, status)));
    }
    for (const checker::RuleResult& result : now) {
        const auto old = std::ranges::find(before, result.rule, &checker::RuleResult::rule);
        // A rule absent from the earlier report has nothing to compare with and gets no line,
        // though the counts above include it. Rules found only in the earlier report are likewise
        // not listed.
        if (old == before.end())
            continue;
        // Findings are compared by number alone. Going from 3 findings to 1 is listed even if the
        // rule still fails, but 3 findings replaced by 3 different ones are not.
        if (old->status == result.status && old->findings.size() == result.findings.size())
            continue;
        lines.push_back(fmt::format("{}: {} ({}) \u2192 {} ({})",
                                    i18n::tr(checker::rule_name(result.rule)),
                                    status_name(old->status), old->findings.size(),
                                    status_name(result.status), result.findings.size()));
    }
    return lines;
}

bool fix_offered(const checker::RuleResult& result) {
    return result.status == RuleStatus::Failed &&
           (result.rule == 4 || result.rule == 5 || result.rule == 10);
}

std::optional<CheckerAction> finding_action(const folionix::a11y::Message& finding) {
    // The element is tested first because it is the more precise target. Page and area travel with
    // it, and the page may be empty here.
    if (finding.element) {
        return CheckerAction{.kind = CheckerAction::Kind::SelectTag,
                             .page = finding.page,
                             .area = finding.area,
                             .element = finding.element};
    }
    if (finding.page) {
        return CheckerAction{
            .kind = CheckerAction::Kind::GoToPage, .page = finding.page, .area = finding.area};
    }
    // An area alone leads nowhere, since it has no page to be shown on.
    return std::nullopt;
}

}  // namespace folionix::ui::a11y_ui
