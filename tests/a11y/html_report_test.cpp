/*
 * Writes accessibility reports as HTML and looks for expected fragments in the page. A report is a
 * list of rule results, each with findings, a status and a rule id, from which the writer makes a
 * summary, a list of counts and tables with the findings under their rule. Two tests also pass the
 * page to xmllint, which must be installed, since the fragment searches alone would miss broken
 * nesting elsewhere.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "a11y/checker_test_options.hpp"
#include "a11y/checker/check_document.hpp"
#include "a11y/report/html_report.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "support/temp_path.hpp"

namespace folionix::a11y::report {
namespace {

const Translator kEnglish = [](std::string_view s) { return std::string(s); };

TEST(AccessibilityReport, EscapesEveryTextAndParsesAsHtml) {
    EXPECT_EQ(escape_html("a&b<1>\"it's\""), "a&amp;b&lt;1&gt;&quot;it's&quot;");

    checker::Report report;
    // Results go in by rule id, so report[18] below is rule 18. With rule 7 skipped and rule 18
    // failed, the other 30 pass, as the expected counts say.
    for (checker::RuleId r = 0; r < checker::kRuleCount; ++r) {
        report.push_back({{}, r == 7 ? checker::RuleStatus::Skipped : checker::RuleStatus::Passed, r});
    }
    // The quotes around {} come from the template, those around x from the value. Both must come
    // out escaped, so escaping has to cover the whole filled text.
    Message finding = Message::plain("Field \"{}\" on page {p} has no description (tooltip)",
                                     {{"{}", "<b>&\"x\""}, {"{p}", "1"}});
    report[18].findings.push_back(finding);
    report[18].status = checker::RuleStatus::Failed;

    const std::string html = write_html(report, "a&b<1>.pdf", "2026-12-19", "en", kEnglish);
    EXPECT_TRUE(html.starts_with("<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                                 "<title>Accessibility Report</title>\n<style>\nbody{"));
    EXPECT_NE(html.find("<p>Filename: <b>a&amp;b&lt;1&gt;.pdf</b><br>Report created: 2026-12-19</p>\n"),
              std::string::npos);
    EXPECT_NE(html.find("<p>The checker found problems which may prevent the document from being "
                        "fully accessible.</p>\n<ul>\n<li>Needs manual check: 0</li>\n<li>Skipped: "
                        "1</li>\n<li>Passed: 30</li>\n<li>Failed: 1</li>\n</ul>\n"),
              std::string::npos);
    EXPECT_NE(html.find("<tr><td>Field descriptions</td><td class=\"Failed\">Failed</td><td>All form "
                        "fields have description<ul><li>Field &quot;&lt;b&gt;&amp;&quot;x&quot;&quot; on page "
                        "1 has no description (tooltip)</li></ul></td></tr>\n"),
              std::string::npos);
    // The description of rule 0 quotes a setting; its apostrophes stay.
    EXPECT_EQ(html.find("\"Enable text"), std::string::npos);
    EXPECT_TRUE(html.ends_with("</table>\n</body></html>\n"));

    const auto path = folionix::testing::unique_temp_path("a11y-report.html");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // xmllint reads it.
    std::ofstream(path) << html;
    // Complaints on stderr join the captured output, so even a warning that leaves the exit status
    // at zero fails the comparison.
    const std::string errors = folionix::testing::command_output(
        "xmllint --html --noout '" + path.string() + "' 2>&1 && echo parsed");
    EXPECT_EQ(errors, "parsed\n");
    std::filesystem::remove(path);
}

TEST(AccessibilityReport, SummaryFollowsTheStatusCounts) {
    struct Case {
        std::vector<checker::RuleStatus> statuses;
        std::string summary;
    };
    using S = checker::RuleStatus;
    // Manual checks outrank skipped rules in the summary. With neither, no problems are reported,
    // even for an empty report.
    const std::vector<Case> cases{
        {{S::Passed, S::Manual, S::Manual, S::Skipped}, "<p>Needs manual check: 2</p>"},
        {{S::Passed, S::Skipped}, "<p>Skipped: 1</p>"},
        {{S::Passed}, "<p>The checker found no problems in this document.</p>"},
        {{}, "<p>The checker found no problems in this document.</p>"},
    };
    for (const Case& c : cases) {
        checker::Report report;
        for (std::size_t i = 0; i < c.statuses.size(); ++i) {
            report.push_back({{}, c.statuses[i], static_cast<checker::RuleId>(i)});
        }
        const std::string html = write_html(report, "f.pdf", "2026-01-01", "en", kEnglish);
        // The paragraph tag in the searched text matters: the list of counts holds the same words
        // as list items.
        EXPECT_NE(html.find(c.summary), std::string::npos) << c.summary;
        // Every group is written, also without rules.
        EXPECT_NE(html.find("<h3>Headings</h3>"), std::string::npos);
    }
}

TEST(AccessibilityReport, ReportOfACorpusFileParses) {
    FOLIONIX_REQUIRE_CORPUS();
    auto opened = cos::Document::open(
        cos::make_buffer(folionix::testing::read_file_bytes(
            folionix::testing::kCorpus / "tagged/geobase-hybrid-tagged.pdf")),
        cos::Credentials{});
    ASSERT_TRUE(opened.has_value());
    const checker::Report report = checker::check_document(*opened, checker::testing::every_rule_but_contrast());
    const auto path = folionix::testing::unique_temp_path("a11y-geobase.html");
    // Language code and translator are separate arguments, so fr-CA can go with English texts
    // here.
    std::ofstream(path) << write_html(report, "geobase.pdf", "2026-12-19", "fr-CA", kEnglish);
    EXPECT_EQ(folionix::testing::command_output("xmllint --html --noout '" + path.string() +
                                                "' 2>&1 && echo parsed"),
              "parsed\n");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace folionix::a11y::report
