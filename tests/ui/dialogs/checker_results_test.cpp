/*
 * Checks the results panel of the accessibility checker: its headings and summary lines, the
 * comparison of two runs, the actions offered on a rule or finding, and the state kept between
 * runs. Most cases build a complete report in which rules pass unless named, and read back the
 * text or action derived from it. The last case is a single sequence in which each run starts from
 * the state and the skipped rules left by the one before, so its steps can't be reordered.
 */
#include <gtest/gtest.h>

#include "ui/dialogs/accessibility_check.hpp"
#include "ui/dialogs/checker_results.hpp"

namespace folionix::ui::a11y_ui {
namespace {

using S = checker::RuleStatus;

// A full report: every rule passed except those given.
checker::Report report_with(std::vector<std::pair<checker::RuleId, S>> changed,
                            std::size_t findings = 0) {
    checker::Report report;
    // Rules are added in number order so that a rule's number is also its index in the report; the
    // lookups below and in the tests rely on that.
    for (checker::RuleId rule = 0; rule < checker::kRuleCount; ++rule)
        report.push_back({{}, S::Passed, rule});
    for (const auto& [rule, status] : changed) {
        report[rule].status = status;
        report[rule].findings.assign(findings, folionix::a11y::Message::plain("x", {}));
    }
    return report;
}

// Failures decide the summary even when manual checks are pending. The separate manual line
// appears only then, because without failures the summary already gives the manual count and the
// line would repeat it.
TEST(CheckerResults, SummaryCountsFailedRulesFirst) {
    EXPECT_EQ(results_summary(report_with({})), "No issues found");
    EXPECT_FALSE(manual_check_line(report_with({})));
    EXPECT_EQ(results_summary(report_with({{3, S::Manual}, {7, S::Manual}})),
              "Needs manual check: 2");
    EXPECT_FALSE(manual_check_line(report_with({{3, S::Manual}})));
    EXPECT_EQ(results_summary(report_with({{3, S::Manual}, {5, S::Failed}})), "1 issue");
    EXPECT_EQ(manual_check_line(report_with({{3, S::Manual}, {5, S::Failed}})),
              "Needs manual check: 1");
    EXPECT_EQ(results_summary(report_with({{5, S::Failed}, {9, S::Failed}})), "2 issues");
    EXPECT_EQ(results_summary(report_with({{1, S::Skipped}})), "Skipped: 1");
}

// The count in brackets covers failed rules only and is left out when there are none. Rules 4 and
// 5 fall under Document, which gives 2, and rule 18 under Forms, which gives 1.
TEST(CheckerResults, CategoryHeadingsCountTheirFailures) {
    const checker::Report report =
        report_with({{4, S::Failed}, {5, S::Failed}, {18, S::Failed}, {9, S::Manual}});
    const auto heading = [&](std::uint8_t category) { return category_heading(report, category); };
    EXPECT_EQ(heading(0).text, "Document (2 issues)");
    EXPECT_EQ(heading(0).failed, 2u);
    EXPECT_EQ(heading(2).text, "Forms (1 issue)");
    EXPECT_EQ(heading(1).text, "Page Content");
    EXPECT_EQ(heading(1).failed, 0u);
    EXPECT_EQ(rule_row_text(report[5]), "Title - Failed");
}

// The number in brackets after a status is the rule's count of findings. Tagged annotations failed
// both times but is still listed, since its findings went from 1 to 3; a rule with the same status
// and count gets no line.
TEST(CheckerResults, CompareListsCountsAndOnlyTheRulesThatChanged) {
    const checker::Report before = report_with({{5, S::Failed}, {9, S::Failed}}, 1);
    checker::Report now = report_with({{9, S::Failed}}, 3);
    EXPECT_EQ(compare_lines(before, now),
              (std::vector<std::string>{"Passed: 30 \u2192 31", "Failed: 2 \u2192 1",
                                        "Needs manual check: 0 \u2192 0", "Skipped: 0 \u2192 0",
                                        "Title: Failed (1) \u2192 Passed (0)",
                                        "Tagged annotations: Failed (1) \u2192 Failed (3)"}));
}

// Both conditions have to hold, so the loop tries each rule as failed and as passed; the three
// fixable ones get no offer once they pass.
TEST(CheckerResults, FixIsOfferedOnlyForFailedLanguageTitleAndTabOrder) {
    for (checker::RuleId rule = 0; rule < checker::kRuleCount; ++rule) {
        const bool fixable = rule == 4 || rule == 5 || rule == 10;
        EXPECT_EQ(fix_offered({{}, S::Failed, rule}), fixable) << int(rule);
        EXPECT_FALSE(fix_offered({{}, S::Passed, rule})) << int(rule);
    }
}

// One finding gains detail step by step. With neither page nor tag there is nothing to go to, and
// once a tag is known it decides the action, while the page is still passed along.
TEST(CheckerResults, FindingClickPrefersTheTagOverThePage) {
    folionix::a11y::Message finding = folionix::a11y::Message::plain("x", {});
    EXPECT_FALSE(finding_action(finding));
    finding.page = 2;
    finding.area = std::array<double, 4>{1, 2, 3, 4};
    EXPECT_EQ(finding_action(finding)->kind, CheckerAction::Kind::GoToPage);
    EXPECT_EQ(finding_action(finding)->page, 2u);
    finding.element = cos::ObjectId{12, 0};
    const auto tag = finding_action(finding);
    EXPECT_EQ(tag->kind, CheckerAction::Kind::SelectTag);
    EXPECT_EQ(tag->page, 2u);
    EXPECT_EQ(tag->element, (cos::ObjectId{12, 0}));
}

TEST(CheckerResults, RepeatedRunsKeepThePreviousReportAndSkippedRulesStay) {
    CheckerState state;
    SkippedRules skipped;
    checker::Options options;
    options.rules = {4, 5};
    keep_run(state, skipped, 7, options, report_with({{5, S::Failed}}, 1), true);
    EXPECT_FALSE(state.previous);

    // Same document, same options and a full check, so the first report moves to previous and can
    // be compared with this one.
    keep_run(state, skipped, 7, options, report_with({}), true);
    ASSERT_TRUE(state.previous);
    EXPECT_EQ(state.previous->report[5].status, S::Failed);

    // Other pages, another document, or a run of other rules leave nothing to compare with.
    checker::Options pages = options;
    pages.pages = std::vector<std::uint64_t>{0};
    keep_run(state, skipped, 7, pages, report_with({}), true);
    EXPECT_FALSE(state.previous);
    keep_run(state, skipped, 8, pages, report_with({}), true);
    EXPECT_FALSE(state.previous);
    // The last argument is false for the narrower untagged check, whose results don't cover the
    // same rules, so the full run before it is not kept for comparison.
    keep_run(state, skipped, 8, pages, report_with({}), false);
    EXPECT_FALSE(state.previous);

    // Skipping the same rule twice records it once. It also marks the rule in the report now
    // shown, without waiting for another run.
    skip_rule(state, skipped, 5);
    skip_rule(state, skipped, 5);
    EXPECT_EQ(skipped.size(), 1u);
    ASSERT_TRUE(state.report);
    EXPECT_EQ(state.report->document, 8u);
    EXPECT_EQ(state.report->report[5].status, S::Skipped);
    // The new run reports rule 5 as failed with two findings, but the skip recorded for document 8
    // turns it into Skipped and drops the findings.
    keep_run(state, skipped, 8, pages, report_with({{5, S::Failed}}, 2), true);
    EXPECT_EQ(state.report->report[5].status, S::Skipped);
    EXPECT_TRUE(state.report->report[5].findings.empty());
    // The narrower untagged check ignores skipped rules.
    keep_run(state, skipped, 8, pages, report_with({{5, S::Failed}}, 2), false);
    EXPECT_EQ(state.report->report[5].status, S::Failed);
    // Skips belong to one document: rule 5 is skipped for 8, so the same full check of 7 still
    // shows it as failed.
    keep_run(state, skipped, 7, pages, report_with({{5, S::Failed}}, 2), true);
    EXPECT_EQ(state.report->report[5].status, S::Failed);

    forget_skipped(skipped, 8);
    EXPECT_TRUE(skipped.empty());
}

}  // namespace
}  // namespace folionix::ui::a11y_ui
