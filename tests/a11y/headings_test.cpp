/*
 * Builds PDF documents in memory and checks two readers on them: one gathers the text a page shows
 * under each MCID, the other lists the headings of the structure tree. They meet where a heading
 * has no text of its own in the tree and takes its title from marked content. Object 20 must be
 * stored before either runs, because the resources in kCourier refer to it as font F1. The corpus
 * test runs both on real files.
 */
#include <gtest/gtest.h>

#include <string>

#include "a11y/tags/headings.hpp"
#include "a11y/tags/page_text.hpp"
#include "pages/page.hpp"
#include "fixture.hpp"
#include "support/corpus.hpp"

namespace folionix::a11y::tags {
namespace {

using a11y::testing::Fixture;

// Courier: every glyph advances 6 units at size 10.
constexpr std::string_view kCourier = "<< /Font << /F1 20 0 R >> /Properties << /Named << /MCID 5 >> >> >>";

McidTexts texts_of(std::string_view content) {
    Fixture f(content, kCourier);
    f.put(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    const cos::Dictionary page = *f.doc.get_object(3)->as_dict();
    return scan_page_content(f.doc, page);
}

// A TJ number moves the next glyph back by that many thousandths of the font size. At size 10,
// -300 leaves a gap of 3 units and gives a space, while -150 leaves 1.5 and gives none. Backwards,
// 1200 puts B at 6 - 12 = -6 and gives a space; 800 puts it at -2 and gives none.
TEST(PageTextScan, CollectsTextPerMcidWithSpacesWhereItLiesApart) {
    struct Case {
        std::string_view content;
        std::string text;  // of MCID 0
    };
    // A blank already shown isn't doubled, a new line or an all-zero matrix still parts the text,
    // and a BMC without MCID leaves its text to the sequence around it. An unknown font gives no
    // text, even with F1 set before it.
    const std::vector<Case> cases{
        {"BT /F1 10 Tf /P <</MCID 0>> BDC [(A) -300 (B)] TJ EMC ET", "A B"},
        {"BT /F1 10 Tf /P <</MCID 0>> BDC [(A) -150 (B)] TJ EMC ET", "AB"},
        {"BT /F1 10 Tf /P <</MCID 0>> BDC [(A) 1200 (B)] TJ EMC ET", "A B"},
        {"BT /F1 10 Tf /P <</MCID 0>> BDC [(A) 800 (B)] TJ EMC ET", "AB"},
        {"BT /F1 10 Tf 12 TL /P <</MCID 0>> BDC (A) Tj (B) ' EMC ET", "A B"},
        {"BT /F1 10 Tf /P <</MCID 0>> BDC [(A ) -3000 (B)] TJ EMC ET", "A B"},
        {"BT /F1 10 Tf /P <</MCID 0>> BDC (A) Tj 0 0 0 0 0 0 Tm (B) Tj EMC ET", "A B"},
        {"BT /F1 10 Tf /P <</MCID 0>> BDC /Span BMC (A) Tj EMC EMC ET", "A"},
        {"BT /F1 10 Tf /P <</MCID 0.0>> BDC (A) Tj EMC ET", "A"},
        {"BT /F1 10 Tf /Nope 10 Tf /P <</MCID 0>> BDC (A) Tj EMC ET", ""},
    };
    for (const Case& c : cases) {
        const McidTexts texts = texts_of(c.content);
        auto found = texts.find(0);
        EXPECT_EQ(found == texts.end() ? std::string() : found->second, c.text) << c.content;
    }
    // B goes to the innermost MCID alone. /Named is looked up in the Properties of kCourier and
    // gives 5. D has a fractional MCID and E lies outside marked content, so both are left out.
    const McidTexts nested = texts_of(
        "BT /F1 10 Tf /P <</MCID 0>> BDC (A) Tj /P <</MCID 1>> BDC (B) Tj EMC EMC "
        "/P /Named BDC (C) Tj EMC /P <</MCID 2.5>> BDC (D) Tj EMC (E) Tj ET");
    EXPECT_EQ(nested, (McidTexts{{0, "A"}, {1, "B"}, {5, "C"}}));
}

TEST(PageTextScan, SavedStatesAreBounded) {
    std::string content = "/P <</MCID 0>> BDC BT /F1 10 Tf ET";
    // The font is graphics state and outlives ET, so each q saves F1. If the Q operators failed to
    // bring it back, /Nope would stay selected and A would give no text.
    for (int i = 0; i < 300; ++i) content += " q";
    content += " BT /Nope 12 Tf ET";
    for (int i = 0; i < 300; ++i) content += " Q";
    content += " BT (A) Tj ET EMC";
    // The first q saved the font F1, which the last Q restores.
    const McidTexts texts = texts_of(content);
    ASSERT_TRUE(texts.contains(0));
    EXPECT_EQ(texts.at(0), "A");
}

TEST(TaggedHeadings, LevelsTitlesAndPages) {
    Fixture f("BT /F1 10 Tf /P <</MCID 0>> BDC (Shown   text) Tj EMC ET", kCourier,
              "/StructTreeRoot 10 0 R");
    f.put(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    const std::string long_title(300, 'x');
    f.put(10, "<< /Type /StructTreeRoot /RoleMap << /Chapter /Sect /Title2 /H2 >> /K [11 0 R] >>");
    // Expected order: 12, 13, the inline H, 15, the H under Part and Chapter, 17. 14 lies inside
    // heading 13 and isn't listed apart; 16 drops out because its Pg is no page. The others get
    // page 0 from the Pg of 11.
    f.put(11, "<< /S /Document /Pg 3 0 R /K [12 0 R 13 0 R << /S /H /T (Inline) >> 15 0 R "
              "<< /S /Part /K [<< /S /Chapter /K [<< /S /H /Alt (Deep) >>]>>] >> 16 0 R 17 0 R] >>");
    f.put(12, "<< /S /H /K 0 >>");
    f.put(13, "<< /S /H1 /ActualText (Actual) /K [0 14 0 R] >>");
    f.put(14, "<< /S /H2 /T (Inside a heading) >>");
    // A blank ActualText is passed over in favour of T, and Title2 gets level 2 through the
    // RoleMap.
    f.put(15, "<< /S /Title2 /ActualText ( ) /T (  Mapped\n  title ) >>");
    f.put(16, "<< /S /H3 /Pg 99 0 R /T (Not a page) >>");
    f.put(17, std::string("<< /S /H4 /T (") + long_title + ") >>");
    const std::vector<TaggedHeading> headings = tagged_headings(f.doc);
    ASSERT_EQ(headings.size(), 6u);
    EXPECT_EQ(headings[0].title, "Shown text");
    // A plain H carries no number, so nesting sets its level: 1 directly under Document, 2 under
    // Part and Chapter.
    EXPECT_EQ(headings[0].level, 1);
    EXPECT_EQ(headings[0].element, (cos::ObjectId{12, 0}));
    EXPECT_EQ(headings[1].title, "Actual");
    EXPECT_EQ(headings[2].title, "Inline");
    // An element written directly inside K has no object number to report.
    EXPECT_FALSE(headings[2].element.has_value());
    EXPECT_EQ(headings[3].title, "Mapped title");
    EXPECT_EQ(headings[3].level, 2);
    EXPECT_EQ(headings[4].title, "Deep");
    EXPECT_EQ(headings[4].level, 2);
    EXPECT_EQ(headings[5].title, std::string(256, 'x'));
    EXPECT_EQ(headings[5].level, 4);
    for (const TaggedHeading& h : headings) EXPECT_EQ(h.page_index, 0u);
}

TEST(TaggedHeadings, CorpusFileListsItsHeadingsInOrder) {
    FOLIONIX_REQUIRE_CORPUS();
    auto opened = cos::Document::open(
        cos::make_buffer(folionix::testing::read_file_bytes(
            folionix::testing::kCorpus / "tagged/geobase-hybrid-tagged.pdf")),
        cos::Credentials{});
    ASSERT_TRUE(opened.has_value());
    // Twenty H1 to H4 elements, two of which show only blanks and so give no bookmark title.
    std::vector<std::string> titles;
    for (const TaggedHeading& h : tagged_headings(*opened)) titles.push_back(h.title);
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "1 Overview", "2 LRS", "2.1 LRS model", "3 Model", "3.1 LRS model",
                          "3.1.1 Logical view", "3.1.2 Hydro network", "3.1.3 Hydro events",
                          "3.1.3.1 Point Events", "3.1.3.2 Line Events", "3.1.4 Hydrographic",
                          "3.1.4.1 Hydrographic Water Areas", "3.1.4.2 Hydrographic Obstacle",
                          "3.1.4.3 Manmade Hydrographic", "3.1.5 Toponymy (external package)",
                          "3.1.6 Metadata", "3.1.6.1 Polygon Metadata", "3.1.6.2 Object Metadata"}));
    const std::vector<TaggedHeading> headings = tagged_headings(*opened);
    ASSERT_FALSE(headings.empty());
    EXPECT_EQ(headings[0].level, 1);
    EXPECT_EQ(headings[5].level, 3);
    std::uint64_t page = 0;
    for (const TaggedHeading& h : headings) {
        EXPECT_GE(h.page_index, page) << h.title;
        EXPECT_TRUE(h.element.has_value());
        page = h.page_index;
    }

    auto mcr = cos::Document::open(
        cos::make_buffer(folionix::testing::read_file_bytes(
            folionix::testing::kCorpus / "tagged/tagged-mcr-objr.pdf")),
        cos::Credentials{});
    ASSERT_TRUE(mcr.has_value());
    const std::vector<pages::Page> pages = pages::catalog_pages(*mcr);
    std::vector<std::string> shown;
    for (const auto& [mcid, text] : scan_page_content(*mcr, pages.at(0).dict)) shown.push_back(text);
    // Sorting makes the comparison independent of MCID order.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"Hello, world!", "Link to top"}));
}

}  // namespace
}  // namespace folionix::a11y::tags
