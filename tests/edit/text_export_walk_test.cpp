// The text export walks into Form XObjects: a form's text comes between the page text drawn
// before and after it, never joined to it, and self-drawing forms end.
#include <gtest/gtest.h>

#include "corpus_tools.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/export_text_blocks.hpp"
#include "support/corpus.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::TextPage;

cos::Dictionary form_dictionary(cos::Dictionary resources) {
    return cos::Dictionary{{"Type", cos::Object::name("XObject")},
                           {"Subtype", cos::Object::name("Form")},
                           {"BBox", cos::Array{0, 0, 612, 792}},
                           {"Resources", std::move(resources)}};
}

std::vector<std::string> run_texts(const cos::Document& doc, bool& skipped) {
    std::vector<std::string> texts;
    const std::vector<TextRun> runs = collect_runs_through_forms(doc, 0, skipped).value();
    for (const TextRun& run : runs)
        texts.push_back(run.text);
    return texts;
}

TEST(ExportWalk, FormTextSitsBetweenAndNeverJoinsPageText) {
    TextPage page(
        {"BT /F1 12 Tf 72 700 Td (Before) Tj ET "
         "q 1 0 0 1 0 0 cm /Fm1 Do Q "
         "BT /F1 12 Tf 150 700 Td (After) Tj ET"});
    // The form continues the page's line: same font, size and baseline.
    const cos::ObjectId form =
        page.builder.add(testing::plain_stream("BT /F1 12 Tf 115 700 Td (Inside) Tj ET",
                                               form_dictionary({{"Font", testing::text_fonts()}})));
    cos::Dictionary dict = *page.doc().resolve_dict(cos::Object(page.page));
    cos::Dictionary resources = *dict.get("Resources")->as_dict();
    resources.set("XObject", cos::Dictionary{{"Fm1", form}});
    dict.set("Resources", resources);
    page.doc().replace_object(page.page.number, page.page.generation, dict);

    bool skipped = true;
    EXPECT_EQ(run_texts(page.doc(), skipped),
              (std::vector<std::string>{"Before", "Inside", "After"}));
    EXPECT_FALSE(skipped);
    // The editor's own collection stays on the page's content.
    const auto editor_runs = collect_text_runs(page.doc(), 0).value();
    for (const TextRun& run : editor_runs)
        EXPECT_EQ(run.text.find("Inside"), std::string::npos);
}

// The text a placed form draws is told apart from the page's own, which the editor opens: only
// the form's words give boxes, each where its run stands, nested forms once.
TEST(ExportWalk, FormTextBoxesHoldOnlyTheTextOfPlacedForms) {
    TextPage page({"BT /F1 12 Tf 72 700 Td (Own) Tj ET q 1 0 0 1 0 0 cm /Fm1 Do Q"});
    const cos::ObjectId inner = page.builder.add(
        testing::plain_stream("BT /F1 12 Tf 72 500 Td (Nested) Tj ET",
                              form_dictionary({{"Font", testing::text_fonts()}})));
    const cos::ObjectId form = page.builder.add(testing::plain_stream(
        "BT /F1 12 Tf 72 600 Td (Placed) Tj ET BT 3 Tr /F1 12 Tf 72 550 Td (Hidden) Tj 0 Tr ET /Fm2 Do",
        form_dictionary({{"Font", testing::text_fonts()}, {"XObject", cos::Dictionary{{"Fm2", inner}}}})));
    cos::Dictionary dict = *page.doc().resolve_dict(cos::Object(page.page));
    cos::Dictionary resources = *dict.get("Resources")->as_dict();
    resources.set("XObject", cos::Dictionary{{"Fm1", form}});
    dict.set("Resources", resources);
    page.doc().replace_object(page.page.number, page.page.generation, dict);

    const std::vector<Box> boxes = form_text_boxes(page.doc(), 0).value();
    ASSERT_EQ(boxes.size(), 2u);
    // Boxes are x0, y0, x1, y1: the placed words' baselines at 600 and 500, none at 700.
    EXPECT_LT(boxes[0][1], 600);
    EXPECT_GT(boxes[0][3], 600);
    EXPECT_LT(boxes[1][1], 500);
    EXPECT_GT(boxes[1][3], 500);
    TextPage plain({"BT /F1 12 Tf 72 700 Td (Own) Tj ET"});
    EXPECT_TRUE(form_text_boxes(plain.doc(), 0).value().empty());
}

TEST(ExportWalk, SelfDrawingFormsEnd) {
    TextPage page({"/Fm1 Do /Fm2 Do BT /F1 12 Tf 72 600 Td (Page) Tj ET"});
    // Fm1 draws its text, then itself and Fm2; Fm2 draws Fm1 again.
    const cos::ObjectId first = page.builder.add(cos::Object());
    const cos::ObjectId second = page.builder.add(cos::Object());
    const cos::Dictionary xobjects{{"Fm1", first}, {"Fm2", second}};
    const cos::Dictionary form_resources{{"Font", testing::text_fonts()}, {"XObject", xobjects}};
    page.doc().replace_object(
        first.number, first.generation,
        testing::plain_stream("BT /F1 12 Tf 72 700 Td (Loop) Tj ET /Fm1 Do /Fm2 Do",
                              form_dictionary(form_resources)));
    page.doc().replace_object(second.number, second.generation,
                              testing::plain_stream("/Fm1 Do", form_dictionary(form_resources)));
    cos::Dictionary dict = *page.doc().resolve_dict(cos::Object(page.page));
    cos::Dictionary resources = *dict.get("Resources")->as_dict();
    resources.set("XObject", xobjects);
    dict.set("Resources", resources);
    page.doc().replace_object(page.page.number, page.page.generation, dict);

    bool skipped = false;
    const auto texts = run_texts(page.doc(), skipped);
    // Fm1 from the page, and once more through Fm2 (another path); never Fm1 inside Fm1.
    EXPECT_EQ(texts, (std::vector<std::string>{"Loop", "Loop", "Page"}));
}

// One of the editor's own Type3 fallback fonts (no BaseFont), drawing code 1 as "a".
cos::Dictionary fallback_font() {
    return cos::Dictionary{
        {"Type", cos::Object::name("Font")},
        {"Subtype", cos::Object::name("Type3")},
        {"Name", cos::Object::name("FXJapanese")},
        {"FontMatrix", cos::Array{0.001, 0, 0, 0.001, 0, 0}},
        {"FontBBox", cos::Array{0, 0, 1000, 1000}},
        {"CharProcs", cos::Dictionary{}},
        {"Encoding", cos::Dictionary{{"Differences", cos::Array{1, cos::Object::name("a")}}}},
        {"FirstChar", 1},
        {"LastChar", 1},
        {"Widths", cos::Array{500}}};
}

// The export keeps one operation's pieces together and joins two resources of one BaseFont;
// pieces of two operations join only within 1.5 font sizes, even inside one text object. Two
// fallback fonts are two fonts to it (they name no BaseFont), though the editor joins them.
TEST(ExportWalk, PiecesJoinByOperationAndByBaseFont) {
    struct Case {
        const char* what;
        const char* content;
        std::vector<std::string> exported;
        std::size_t editor_runs;
    };
    const std::vector<Case> cases = {
        {"two resources of one BaseFont",
         "BT /F1 12 Tf 72 700 Td (Hello) Tj /F3 12 Tf ( world) Tj ET", {"Hello world"}, 2},
        {"another font", "BT /F1 12 Tf 72 700 Td (Hello) Tj /F2 12 Tf ( world) Tj ET",
         {"Hello", " world"}, 2},
        // About 29 points (2.4 sizes) between the two shows of one text object.
        {"two shows far apart", "BT /F1 12 Tf 72 700 Td (Left) Tj 50 0 Td (Right) Tj ET",
         {"Left", "Right"}, 1},
        {"two shows close by", "BT /F1 12 Tf 72 700 Td (Left) Tj 30 0 Td (Right) Tj ET",
         {"Left Right"}, 1},
        {"two fallback fonts", "BT /FXJp0 12 Tf 72 700 Td <01> Tj /FXJp1 12 Tf <01> Tj ET",
         {"a", "a"}, 1},
        // Invisible text (a recognised-text layer) about 1.2 sizes apart: the editor keeps it
        // apart beyond 0.6 sizes, the export joins it as any other text.
        {"invisible shows close by", "BT 3 Tr /F1 12 Tf 72 700 Td (Left) Tj 35 0 Td (Right) Tj ET",
         {"Left Right"}, 2},
    };
    for (const Case& c : cases) {
        cos::Dictionary fonts = testing::text_fonts();
        fonts.set("F3", testing::standard_font("Helvetica"));
        fonts.set("FXJp0", fallback_font());
        fonts.set("FXJp1", fallback_font());
        TextPage page({c.content}, cos::Dictionary{{"Font", fonts}});
        bool skipped = true;
        EXPECT_EQ(run_texts(page.doc(), skipped), c.exported) << c.what;
        EXPECT_EQ(collect_text_runs(page.doc(), 0).value().size(), c.editor_runs) << c.what;
        if (std::string_view(c.what) == "two fallback fonts") {
            // Two runs of one line in one style still read as one paragraph.
            const ExportedPage exported = export_text_blocks(page.doc(), 0).value();
            ASSERT_EQ(exported.blocks.size(), 1u);
            EXPECT_EQ(exported.blocks[0].text, "aa");
        }
    }
}

// A ligature glyph whose ActualText is Hebrew keeps its logical text and its right-to-left flag
// on the export: a run of its own beside the glyphs of its word, the paragraph reading the word
// in logical order all the same.
TEST(ExportWalk, AHebrewLigaturesActualTextIsARunOfItsOwn) {
    const cos::Dictionary hebrew{
        {"Type", cos::Object::name("Font")},
        {"Subtype", cos::Object::name("Type3")},
        {"FontMatrix", cos::Array{0.001, 0, 0, 0.001, 0, 0}},
        {"FontBBox", cos::Array{0, 0, 1000, 1000}},
        {"CharProcs", cos::Dictionary{}},
        {"Encoding", cos::Dictionary{{"Differences", cos::Array{1, cos::Object::name("afii57666"),
                                                                 cos::Object::name("alefbet")}}}},
        {"FirstChar", 1},
        {"LastChar", 2},
        {"Widths", cos::Array{500, 1000}}};
    cos::Dictionary fonts = testing::text_fonts();
    fonts.set("FH", hebrew);
    // Gimel, then to its right one glyph for alef and bet: the word alef bet gimel.
    const std::string content =
        "BT /FH 12 Tf 72 700 Td <01> Tj /Span <</ActualText (\xFE\xFF\x05\xD0\x05\xD1)>> BDC "
        "<02> Tj EMC ET";
    TextPage page({content}, cos::Dictionary{{"Font", fonts}});
    bool skipped = true;
    EXPECT_EQ(run_texts(page.doc(), skipped),
              (std::vector<std::string>{"\u05D2", "\u05D0\u05D1"}));
    const ExportedPage exported = export_text_blocks(page.doc(), 0).value();
    ASSERT_EQ(exported.blocks.size(), 1u);
    EXPECT_EQ(exported.blocks[0].text, "\u05D0\u05D1\u05D2");
}

// Two forms tag their text as paragraphs of their own at the same place in their contents: each
// visit's marks are its own, so the two never read as one paragraph though they share a line.
TEST(ExportWalk, TaggedParagraphsOfTwoFormsStayApart) {
    TextPage page({"/Fm1 Do /Fm2 Do"});
    const cos::Dictionary form_resources{{"Font", testing::text_fonts()}};
    const cos::ObjectId left = page.builder.add(testing::plain_stream(
        "/P BMC BT /F1 12 Tf 72 700 Td (Left) Tj ET EMC", form_dictionary(form_resources)));
    const cos::ObjectId right = page.builder.add(testing::plain_stream(
        "/P BMC BT /F1 12 Tf 100 700 Td (Right) Tj ET EMC", form_dictionary(form_resources)));
    cos::Dictionary dict = *page.doc().resolve_dict(cos::Object(page.page));
    cos::Dictionary resources = *dict.get("Resources")->as_dict();
    resources.set("XObject", cos::Dictionary{{"Fm1", left}, {"Fm2", right}});
    dict.set("Resources", resources);
    page.doc().replace_object(page.page.number, page.page.generation, dict);

    const ExportedPage exported = export_text_blocks(page.doc(), 0).value();
    std::vector<std::string> texts;
    for (const TextBlock& block : exported.blocks)
        texts.push_back(block.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Left", "Right"}));
}

TEST(ExportWalk, CorpusFormTextMatchesTheReferenceExtraction) {
    FOLIONIX_REQUIRE_CORPUS();
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    for (const char* file :
         {"filters/nested-form-xobjects.pdf", "filters/form-xobject-with-image.pdf"}) {
        auto doc = testing::open_corpus(file);
        ASSERT_TRUE(doc) << file;
        const auto exported = export_text_blocks(*doc, 0);
        ASSERT_TRUE(exported) << file;
        std::string ours;
        for (const TextBlock& block : exported->blocks)
            ours += block.text + " ";
        const std::string reference = testing::squeezed(folionix::testing::command_output(
            "pdftotext -q -l 1 " + (folionix::testing::kCorpus / file).string() + " -"));
        // Every word the reference extracts is exported.
        std::size_t from = 0;
        while (from < reference.size()) {
            const std::size_t end = std::min(reference.find(' ', from), reference.size());
            const std::string word = reference.substr(from, end - from);
            if (!word.empty()) {
                EXPECT_NE(ours.find(word), std::string::npos)
                    << file << ": " << word << " in " << ours;
            }
            from = end + 1;
        }
    }
}

}  // namespace
}  // namespace folionix::edit
