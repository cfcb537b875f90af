/*
 * Checks one-page documents with hand-written structure trees and compares the report's findings
 * and statuses, addressed by rule number. The table-driven tests go through check_tree, which
 * builds the document, runs the checker with the whole rule set and wraps the report for lookup.
 * Other tests build their own Fixture where the page content or the options matter. Later tests
 * cover the default options and the annotation iterator.
 */
#include <gtest/gtest.h>

#include <string>

#include "a11y/checker_test_options.hpp"
#include "a11y/checker/check_document.hpp"
#include "a11y/checker/page_rules.hpp"
#include "fixture.hpp"

namespace folionix::a11y::checker {
namespace {

using a11y::testing::Fixture;

// Checks a one-page document whose structure tree root has the given K (in PDF syntax, objects
// from 30 on free for the test) with every rule enabled.
struct Checked {
    // Holds one entry per rule, skipped rules included, so a rule id serves as the index.
    Report report;

    const RuleResult& rule(RuleId id) const { return report.at(id); }
    // Keeps the order of the findings, so comparing the result with a list checks order as well as
    // wording. An empty result means the rule found nothing.
    std::vector<std::string> texts(RuleId id) const {
        std::vector<std::string> out;
        for (const Message& m : report.at(id).findings) out.push_back(m.text);
        return out;
    }
};

// The kids text goes into the root's K as it stands, so it may be an array, a reference or nested
// arrays. The callback runs after the base objects are in place and before the check, so it can
// add objects that kids refers to or replace those already there.
Checked check_tree(std::string_view kids, std::string_view role_map = "<< >>",
                   const std::function<void(Fixture&)>& more = {}) {
    Fixture f("/P <</MCID 0>> BDC BT (a) Tj ET EMC", "<< >>",
              "/StructTreeRoot 10 0 R /MarkInfo << /Marked true >>");
    f.put(10, std::string("<< /Type /StructTreeRoot /RoleMap ") + std::string(role_map) + " /K " +
                  std::string(kids) + " >>");
    if (more) more(f);
    // Includes rule 7, the colour contrast, which the shared every_rule_but_contrast() leaves out.
    Options options;
    for (RuleId r = 0; r < kRuleCount; ++r) options.rules.insert(r);
    return {check_document(f.doc, options)};
}

TEST(CheckerElementRules, AlternateTextFindings) {
    struct Case {
        std::string_view kids;
        RuleId rule;
        std::vector<std::string> texts;
    };
    // An Alt of blanks or of the wrong type counts as missing, while ActualText satisfies rule 19.
    // An ancestor's Alt also covers a figure, and a figure's own Alt inside such an ancestor moves
    // the finding to rule 20. For rule 21, an annotation reference or marked content in a
    // descendant counts as page content.
    const std::vector<Case> cases{
        {"[<< /S /Figure /Alt ( ) >>]", 19, {"Figure element: no alternate text"}},
        {"[<< /S /Figure /Alt /Name >>]", 19, {"Figure element: no alternate text"}},
        {"[<< /S /Figure /ActualText (pic) /K 0 >>]", 19, {}},
        {"[<< /S /Div /Alt (outer) /K [<< /S /Figure /K 0 >>] >>]", 19, {}},
        {"[<< /S /Div /Alt (outer) /K [<< /S /Figure /Alt (inner) /K 0 >>] >>]", 20,
         {"Figure element: its alternate text is inside another element's and will never be read"}},
        {"[<< /S /MyFig /K 0 >>]", 19, {"Figure element: no alternate text"}},
        {"[<< /S /Formula /Pg 3 0 R /K 0 >>]", 23, {"Formula element on page 1: no alternate text"}},
        {"[<< /S /Figure /Alt (a) >>]", 21,
         {"Figure element: alternate text on an element with no page content"}},
        {"[<< /S /Link /Alt (a) /K [<< /Type /OBJR /Obj 30 0 R >>] >>]", 22,
         {"Link element: alternate text hides an annotation inside it"}},
        {"[<< /S /Link /Alt (a) /K [<< /Type /OBJR /Obj 30 0 R >>] >>]", 21, {}},
        {"[<< /S /Sect /Alt (a) /K [<< /S /P /K [<< /Type /MCR /MCID 1 >>] >>] >>]", 21, {}},
    };
    for (const Case& c : cases) {
        // The role map turns MyFig into Figure, and the finding names the mapped type. Object 30
        // is the annotation that the Link cases refer to.
        const Checked checked = check_tree(c.kids, "<< /MyFig /Figure >>", [](Fixture& f) {
            f.put(30, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] >>");
        });
        EXPECT_EQ(checked.texts(c.rule), c.texts) << c.kids;
    }
}

TEST(CheckerElementRules, TableListAndHeadingFindings) {
    struct Case {
        std::string_view kids;
        RuleId rule;
        std::vector<std::string> texts;
    };
    const std::string_view td = "<< /S /TD >>";
    const std::string row3 = fmt::format("<< /S /TR /K [{0} {0} {0}] >>", td);
    const std::string row2 = fmt::format("<< /S /TR /K [{0} {0}] >>", td);
    // Rows of three, three and two cells, with no TH and no summary, so the same table triggers
    // rules 26, 27 and 28.
    const std::string irregular = fmt::format("[<< /S /Table /K [{0} {0} {1}] >>]", row3, row2);
    // The TH spans two rows, so it counts in the second row as well: 1 + 2 cells in the first row
    // and 1 carried over + 2 in the second, three columns each. Without the carry, rule 27 would
    // report between 2 and 3 columns.
    const std::string spans =
        "[<< /S /Table /A << /Summary (s) >> /K [<< /S /TR /K [<< /S /TH /A << /RowSpan 2 >> >> "
        "<< /S /TD >> << /S /TD >>] >> << /S /TR /K [<< /S /TD >> << /S /TD >>] >>] >>]";
    // A ColSpan of 2.0 counts as 2, and one of 2.5 is ignored, leaving the cell one column wide. A
    // span of 50000 is held to 10000. For headings, only a step down of more than one level is
    // reported: H3 after H6 passes, and neither H7 nor a plain H adds a finding.
    const std::vector<Case> cases{
        {irregular, 27, {"Table element: rows have between 2 and 3 columns"}},
        {irregular, 26, {"Table element: no header cells (TH)"}},
        {irregular, 28, {"Table element: no summary"}},
        {spans, 27, {}},
        {spans, 26, {}},
        {spans, 28, {}},
        {"[<< /S /Table /K [<< /S /TBody /K [<< /S /TR /K [<< /S /TD /A << /ColSpan 2.0 >> >>] >> "
         "<< /S /TR /K [<< /S /TD >> << /S /TD >>] >>] >>] >>]",
         27, {}},
        {"[<< /S /Table /K [<< /S /TR /K [<< /S /TD /A << /ColSpan 2.5 >> >>] >> "
         "<< /S /TR /K [<< /S /TD >> << /S /TD >>] >>] >>]",
         27, {"Table element: rows have between 1 and 2 columns"}},
        {"[<< /S /Table /K [<< /S /TR /K [<< /S /TD /A << /ColSpan 50000 >> >>] >> "
         "<< /S /TR /K [<< /S /TD >>] >>] >>]",
         27, {"Table element: rows have between 1 and 10000 columns"}},
        {"[<< /S /Table /K [<< /S /TD >>] >>]", 25, {"TD element: not in a TR"}},
        {"[<< /S /Div /K [<< /S /TR >>] >>]", 24, {"TR element: not in a Table, THead, TBody or TFoot"}},
        {"[<< /S /LI >>]", 29, {"LI element: not in an L (list)"}},
        {"[<< /S /L /K [<< /S /LBody >>] >>]", 30, {"LBody element: not in an LI (list item)"}},
        {"[<< /S /TOC /K [<< /S /TOCI /K [<< /S /Lbl >>] >>] >>]", 30, {}},
        {"[<< /S /H1 >> << /S /H3 >> << /S /H2 >>]", 31,
         {"H3 element: H3 follows an H1; headings should not skip levels"}},
        {"[<< /S /H2 >>]", 31, {"H2 element: the first heading is an H2; headings should not skip levels"}},
        {"[<< /S /H1 >> << /S /H2 >> << /S /H3 >> << /S /H4 >> << /S /H5 >> << /S /H6 >> "
         "<< /S /H3 >> << /S /H7 >> << /S /H >>]",
         31, {}},
    };
    for (const Case& c : cases) {
        // Only the rule named by the case is compared; the same tree may well have findings under
        // other rules.
        EXPECT_EQ(check_tree(c.kids).texts(c.rule), c.texts) << c.kids;
    }
}

TEST(CheckerElementRules, KeepsTheEarliestFindingsAndCountsTheRest) {
    std::string kids = "[";
    for (int i = 0; i < 250; ++i) kids += fmt::format("{} 0 R ", 100 + i);
    kids += "]";
    const Checked checked = check_tree(kids, "<< >>", [](Fixture& f) {
        for (int i = 0; i < 250; ++i) {
            // Figure i is object 100 + i and has no alternate text, so each of the 250 earns a
            // finding under rule 19.
            f.put(100 + i, fmt::format("<< /S /Figure /Pg 3 0 R /T (f{}) /K {} >>", i, i));
        }
    });
    const RuleResult& figures = checked.rule(19);
    // The first 200 findings are kept and one closing message stands for the other 50, hence 201.
    ASSERT_EQ(figures.findings.size(), 201u);
    EXPECT_EQ(figures.status, RuleStatus::Failed);
    EXPECT_EQ(figures.findings.front().element, (cos::ObjectId{100, 0}));
    // The last finding kept is for object 100 + 199 = 299, so the cut keeps the document order and
    // drops objects 300 to 349.
    EXPECT_EQ(figures.findings[199].element, (cos::ObjectId{299, 0}));
    EXPECT_EQ(figures.findings.back().text, "\u2026 and 50 more");
    EXPECT_FALSE(figures.findings.back().page.has_value());
}

TEST(CheckerElementRules, FigureFindingsTakeTheFigureArea) {
    // An image fills the unit square, so this matrix places it from x 50 to 50 + 200 = 250 and
    // from y 600 to 600 + 100 = 700. The second figure paints a rectangle of zero width and height
    // at (10, 20).
    Fixture f("/Figure <</MCID 0>> BDC q 200 0 0 100 50 600 cm /Im Do Q EMC "
              "/Figure <</MCID 1>> BDC 10 20 0 0 re f EMC",
              "<< /XObject << /Im 20 0 R >> >>", "/StructTreeRoot 10 0 R");
    f.put_stream(20, "<< /Subtype /Image /Width 1 /Height 1 >>", "x");
    f.put(10, "<< /Type /StructTreeRoot /K [11 0 R 12 0 R] >>");
    f.put(11, "<< /S /Figure /Pg 3 0 R /K 0 >>");
    f.put(12, "<< /S /Figure /Pg 3 0 R /K 1 >>");
    const Report report = check_document(f.doc, testing::every_rule_but_contrast());
    const std::vector<Message>& found = report.at(19).findings;
    ASSERT_EQ(found.size(), 2u);
    ASSERT_TRUE(found[0].area.has_value());
    EXPECT_EQ(*found[0].area, (std::array<double, 4>{50, 600, 250, 700}));
    // A figure of no width gets no area.
    EXPECT_FALSE(found[1].area.has_value());
}

TEST(CheckerElementRules, WalkSurvivesCyclesAndDepth) {
    // An element naming its ancestor, and one named by two parents: entered once each.
    const Checked cyclic = check_tree("[30 0 R 31 0 R]", "<< >>", [](Fixture& f) {
        // Object 30 lists itself, and both 30 and 31 list the figure in 32. The figure has no
        // alternate text, so a second visit would show up as a second finding.
        f.put(30, "<< /S /Sect /K [30 0 R 32 0 R] >>");
        f.put(31, "<< /S /Sect /K [32 0 R] >>");
        f.put(32, "<< /S /Figure >>");
    });
    EXPECT_EQ(cyclic.texts(19), std::vector<std::string>{"Figure element: no alternate text"});

    std::string deep = "<< /S /Figure >>";
    // Wraps the figure in 300 arrays. It would be reported under rule 19 if it were reached, so
    // the empty result shows that it is not.
    for (int i = 0; i < 300; ++i) deep = "[" + deep + "]";
    EXPECT_TRUE(check_tree(deep).texts(19).empty());
}

TEST(CheckerElementRules, RulesOutsideTheOptionsAreSkippedAndManualRulesNeverDecided) {
    Fixture f("BT (a) Tj ET");
    // A fresh Options has no rules selected. The report still has an entry for each rule, in id
    // order and marked Skipped, so callers can index it whatever the options are.
    Options none;
    const Report skipped = check_document(f.doc, none);
    ASSERT_EQ(skipped.size(), 32u);
    for (RuleId r = 0; r < kRuleCount; ++r) {
        EXPECT_EQ(skipped[r].rule, r);
        EXPECT_EQ(skipped[r].status, RuleStatus::Skipped);
    }
    const Report defaults = check_document(f.doc, testing::every_rule_but_contrast());
    // These rules are enabled here and still come back as Manual, since enabling them does not
    // lead to a verdict.
    for (RuleId r : {3, 13, 14, 15, 16}) EXPECT_EQ(defaults[r].status, RuleStatus::Manual) << int(r);
    EXPECT_EQ(defaults[7].status, RuleStatus::Skipped);
    // Untagged: the structure rules pass, and the content rule says the document has no tags.
    for (RuleId r = 19; r <= 31; ++r) EXPECT_EQ(defaults[r].status, RuleStatus::Passed) << int(r);
    ASSERT_EQ(defaults[8].findings.size(), 1u);
    EXPECT_EQ(defaults[8].findings[0].text, "The document isn't tagged, so none of its content is");
}

TEST(CheckerElementRules, DefaultOptionsLeaveOutOnlyColourContrast) {
    const Options defaults = default_options();
    // Unset pages stand for the whole document, not for an empty selection.
    EXPECT_FALSE(defaults.pages.has_value());
    std::set<RuleId> expected;
    for (RuleId r = 0; r < kRuleCount; ++r) {
        if (r != 7) expected.insert(r);
    }
    EXPECT_EQ(defaults.rules, expected);
    Fixture f("BT (a) Tj ET");
    const Report report = check_document(f.doc, defaults);
    EXPECT_EQ(report[7].status, RuleStatus::Skipped);
    EXPECT_EQ(status_label(report[3].status), "Needs manual check");
    // For rule 31 the text shown on a pass is the rule's name itself.
    EXPECT_EQ(rule_name(31), rule_passed_text(31));
    EXPECT_EQ(group_name(rule_group(24)), "Tables");
    EXPECT_EQ(group_name(rule_group(30)), "Lists");
}

TEST(CheckerElementRules, AnnotationIteratorYieldsReferencedAnnotationsOnly) {
    Fixture f("");
    f.put(10, "<< /Type /Annot /Subtype /Popup /Rect [0 0 1 1] >>");
    f.put(11, "42");
    f.put(12, "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>");
    f.put(13, "<< /Subtype /Text >>");
    // Of the six items only 12 and 13 qualify. The first is a direct dictionary without an object
    // id, 10 is a Popup, 11 is a number and 99 does not exist. Object 13 has neither Type nor Rect
    // and is yielded all the same.
    const cos::Object items =
        a11y::testing::pdf("[<< /Subtype /Link >> 10 0 R 11 0 R 12 0 R 99 0 R 13 0 R]");
    a11y::AnnotIter iter(f.doc, *items.as_array());
    std::vector<std::uint32_t> yielded;
    while (std::optional<PageAnnotation> annot = iter.next()) yielded.push_back(annot->id.number);
    EXPECT_EQ(yielded, (std::vector<std::uint32_t>{12, 13}));
    // An exhausted iterator stays exhausted when asked again.
    EXPECT_FALSE(iter.next().has_value());
}

}  // namespace
}  // namespace folionix::a11y::checker
