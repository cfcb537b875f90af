/*
 * Checks the logic around an accessibility check run: turning the dialog's choices into checker
 * options, condensing a report into a status line, and naming the saved report. The choices go in
 * through check_options, and the reports are built by hand, so no document is opened and no rule
 * is run. The cases are independent and share no state.
 */
#include <gtest/gtest.h>

#include "ui/dialogs/accessibility_check.hpp"

namespace folionix::ui::a11y_ui {
namespace {

// The last page is brought into the document first, then the first page is held between 1 and that
// last page. With five pages, 2 to 0 becomes 1 to 1 and gives index 0, and 4 to 2 becomes 2 to 2
// and gives index 1, so a reversed range still checks one page.
TEST(AccessibilityCheckRun, PageRangeIsClampedToTheDocument) {
    struct Case {
        std::uint64_t first;
        std::uint64_t last;
        std::vector<std::uint64_t> pages;
    };
    const std::vector<Case> cases{
        {3, 10, {2, 3, 4}},
        {0, 10, {0, 1, 2, 3, 4}},
        {2, 0, {0}},
        {4, 2, {1}},
    };
    for (const Case& c : cases) {
        CheckerOptions options;
        options.all_pages = false;
        options.first_page = c.first;
        options.last_page = c.last;
        EXPECT_EQ(check_options(options, 5).pages, c.pages) << c.first << "-" << c.last;
    }
    CheckerOptions all;
    all.enabled_rules = {1, 8};
    // An unset page list stands for the whole document, which differs from a list that happens to
    // be empty.
    const checker::Options every = check_options(all, 5);
    EXPECT_FALSE(every.pages.has_value());
    EXPECT_EQ(every.rules, (std::set<checker::RuleId>{1, 8}));
    // Every box unticked: no rule runs, so the report holds 32 skipped rules.
    CheckerOptions none;
    none.enabled_rules.clear();
    EXPECT_TRUE(check_options(none, 5).rules.empty());
}

// The line reports one kind of result by priority: failures, then manual checks, then skipped
// rules, and the all-clear only when none of these is present. The untagged line counts failures
// alone.
TEST(AccessibilityCheckRun, StatusLineCountsRules) {
    const auto report_of = [](std::vector<checker::RuleStatus> statuses) {
        checker::Report report;
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            report.push_back({{}, statuses[i], static_cast<checker::RuleId>(i)});
        }
        return report;
    };
    using S = checker::RuleStatus;
    EXPECT_EQ(checker_status(report_of({S::Failed, S::Manual})),
              "The checker found 1 problem which may prevent the document from being fully accessible.");
    EXPECT_EQ(checker_status(report_of({S::Failed, S::Failed, S::Passed})),
              "The checker found 2 problems which may prevent the document from being fully accessible.");
    EXPECT_EQ(checker_status(report_of({S::Manual, S::Skipped, S::Manual})), "Needs manual check: 2");
    EXPECT_EQ(checker_status(report_of(std::vector<S>(32, S::Skipped))), "Skipped: 32");
    EXPECT_EQ(checker_status(report_of({S::Passed})), "The checker found no problems in this document.");
    EXPECT_EQ(untagged_status(report_of({S::Failed, S::Passed, S::Failed})),
              "Found 2 untagged content problems.");
    EXPECT_EQ(untagged_status(report_of({S::Passed, S::Failed})),
              "Found 1 untagged content problem.");
    EXPECT_EQ(untagged_status(report_of({S::Passed})), "No untagged content was found.");
}

// Endings of ".pdf" and ".PDF" are removed repeatedly, so "x.PDF.pdf" becomes "x", but mixed case
// such as ".Pdf" is kept. A name that is nothing but the ending leaves an empty stem, hence the
// leading space.
TEST(AccessibilityCheckRun, ReportIsNamedAfterTheDocument) {
    EXPECT_EQ(report_file_name("Annual report.pdf"), "Annual report Accessibility Report.html");
    EXPECT_EQ(report_file_name("scan.pdf.pdf"), "scan Accessibility Report.html");
    EXPECT_EQ(report_file_name("notes.PDF"), "notes Accessibility Report.html");
    EXPECT_EQ(report_file_name("x.PDF.pdf"), "x Accessibility Report.html");
    EXPECT_EQ(report_file_name("mixed.Pdf"), "mixed.Pdf Accessibility Report.html");
    EXPECT_EQ(report_file_name(".pdf"), " Accessibility Report.html");
}

}  // namespace
}  // namespace folionix::ui::a11y_ui
