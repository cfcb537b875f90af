/*
 * Checks the accessibility rules, and the scanning beneath them, against corpus PDF files whose
 * findings are known in advance. Most tests run check_document on an opened file and compare its
 * Report rule by rule, by exact text or by number of findings. Where a report alone would hide a
 * wrong count or position, the tests call the content scan or alt::figures directly.
 * FOLIONIX_REQUIRE_CORPUS has to come before the first file is opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "a11y/checker_test_options.hpp"
#include "a11y/checker/check_document.hpp"
#include "a11y/checker/content_scan.hpp"
#include "a11y/figures.hpp"
#include "a11y/structure.hpp"
#include "pages/page.hpp"
#include "support/corpus.hpp"

namespace folionix::a11y::checker {
namespace {

// On a failed open the test is marked as failed and a new document takes the file's place, so the
// caller can go on without dereferencing an empty result.
cos::Document open_corpus(const std::string& name) {
    auto opened = cos::Document::open(
        cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus / name)),
        cos::Credentials{});
    EXPECT_TRUE(opened.has_value()) << name;
    return opened ? std::move(*opened) : cos::Document::new_document();
}

// Keeps the order of the findings, so a comparison also fixes the order in which a rule reports
// them.
std::vector<std::string> texts(const RuleResult& result) {
    std::vector<std::string> out;
    for (const Message& m : result.findings) out.push_back(m.text);
    return out;
}

TEST(CheckerCorpus, KnownFindingsOfTaggedFiles) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        std::string file;
        RuleId rule;
        std::vector<std::string> texts;
    };
    // An empty list means that the rule must find nothing. The two encrypted files are a pair for
    // rule 0, one that must be reported and one that must not, and rule 6 has such a pair in the
    // last two entries.
    const std::vector<Case> cases{
        {"tagged/tagged-alt-text.pdf", 1, {"No page has text: the document appears to be images of pages"}},
        {"tagged/tagged-alt-text.pdf", 5,
         {"The document has no title",
          "The window shows the file name, not the title (Initial View > Show)"}},
        {"tagged/tagged-alt-text.pdf", 19, {}},
        {"tagged/tagged-mcr-objr.pdf", 4, {"No document language is set"}},
        {"tagged/tagged-mcr-objr.pdf", 9, {"Link annotation on page 1 isn't tagged"}},
        {"tagged/tagged-mcr-objr.pdf", 10, {"Page 1 doesn't tab in structure order"}},
        {"tagged/tagged-table.pdf", 27, {"Table element on page 1: rows have between 2 and 3 columns"}},
        {"tagged/tagged-table.pdf", 26, {}},
        {"tagged/geobase-hybrid-tagged.pdf", 4, {}},
        {"tagged/geobase-hybrid-tagged.pdf", 31, {}},
        {"structure/minimal.pdf", 2,
         {"The document has no tags (structure tree)",
          "The document isn't marked as tagged (MarkInfo Marked)"}},
        {"structure/minimal.pdf", 8, {"The document isn't tagged, so none of its content is"}},
        {"encrypted/R2-empty-user.pdf", 0, {"The security settings don't allow screen readers to read the text"}},
        {"encrypted/R3-owner-master-empty-user.pdf", 0, {}},
        {"structure/page-labels-and-outlines.pdf", 6, {}},
        {"structure/delete-and-reuse.pdf", 6, {"30 pages and no bookmarks"}},
    };
    for (const Case& c : cases) {
        const Report report = check_document(open_corpus(c.file), testing::every_rule_but_contrast());
        EXPECT_EQ(texts(report.at(c.rule)), c.texts) << c.file << " rule " << int(c.rule);
    }
}

TEST(CheckerCorpus, TablesWithoutHeadersOrSummaryAreFound) {
    FOLIONIX_REQUIRE_CORPUS();
    const Report report = check_document(open_corpus("tagged/geobase-hybrid-tagged.pdf"),
                                         testing::every_rule_but_contrast());
    for (RuleId rule : {26, 28}) {
        ASSERT_EQ(report.at(rule).findings.size(), 2u) << int(rule);
        EXPECT_EQ(report.at(rule).status, RuleStatus::Failed);
        for (const Message& m : report.at(rule).findings) {
            // Each finding must carry the element it is about, not only its text.
            EXPECT_TRUE(m.element.has_value());
            EXPECT_TRUE(m.text.starts_with("Table element on page ")) << m.text;
        }
    }
}

TEST(CheckerCorpus, NestedFormsAreScannedForPaintingAndFonts) {
    FOLIONIX_REQUIRE_CORPUS();
    const cos::Document doc = open_corpus("filters/nested-form-xobjects.pdf");
    const Report report = check_document(doc, testing::every_rule_but_contrast());
    EXPECT_EQ(texts(report.at(8)), std::vector<std::string>{"The document isn't tagged, so none of its content is"});

    // The counts behind that finding: three levels each showing text and painting two images.
    ContentSummary summary;
    const std::vector<pages::Page> page_list = pages::catalog_pages(doc);
    ASSERT_EQ(page_list.size(), 1u);
    // The context and the checks below share `summary`, so the scan's counts are read straight
    // from it.
    ScanContext context{doc, summary, 0};
    const cos::Bytes content = page_content_bytes(doc, page_list[0].dict);
    scan_page_content(context, content, child_dictionary(doc, page_list[0].dict, "Resources"), false, 0);
    // Key 0 is the first page. One text showing and two images make three per level, and three
    // levels make 9, so a lower count means that some nested form was not fully scanned.
    EXPECT_EQ(summary.untagged_paint.at(0), 9u);
    EXPECT_EQ(summary.page_fonts.at(0).size(), 2u);
    EXPECT_TRUE(summary.has_text);
    EXPECT_TRUE(summary.has_image);
}

TEST(CheckerCorpus, FiguresArePlacedWhereTheyArePainted) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::vector<alt::Figure> figures = alt::figures(open_corpus("tagged/tagged-alt-text.pdf"));
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].page, 0u);
    EXPECT_EQ(figures[0].alt_text, "Black Image");
    // Stops here when no box was found, as the lines below dereference it.
    ASSERT_TRUE(figures[0].bbox.has_value());
    // The expected box is 331.0 - 281.1 = 49.9 wide and 735.4 - 685.4 = 50.0 high; the tolerance
    // absorbs floating-point rounding.
    EXPECT_NEAR(figures[0].bbox->x0, 281.1, 1e-6);
    EXPECT_NEAR(figures[0].bbox->y0, 685.4, 1e-6);
    EXPECT_NEAR(figures[0].bbox->x1, 331.0, 1e-6);
    EXPECT_NEAR(figures[0].bbox->y1, 735.4, 1e-6);

    const std::vector<alt::Figure> geobase = alt::figures(open_corpus("tagged/geobase-hybrid-tagged.pdf"));
    EXPECT_EQ(geobase.size(), 17u);
    for (const alt::Figure& f : geobase) EXPECT_TRUE(f.alt_text.has_value());
}

}  // namespace
}  // namespace folionix::a11y::checker
