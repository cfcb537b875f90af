// Shaped-cluster Type3 fonts and the text-box lines drawn with them, with synthetic outlines so
// that the writer is checked whether or not this build has the fallback faces.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>

#include "corpus_tools.hpp"
#include "cos/object.hpp"
#include "edit/objects/added_items.hpp"
#include "edit/objects/cluster_fonts.hpp"
#include "edit/objects/private_fonts.hpp"
#include "edit/objects/shaped_text_box.hpp"
#include "mark_fixtures.hpp"

namespace folionix::edit {
namespace {

// Glyph g is a square g/1000 em wide; glyph 0 has no contour (a space); 999 is missing.
std::expected<fonts::GlyphOutline, fonts::FallbackFailure> square_outline(fonts::FallbackScript,
                                                                          std::uint32_t glyph) {
    if (glyph == 999)
        return std::unexpected(fonts::FallbackFailure::CannotShow);
    fonts::GlyphOutline o;
    o.advance = 0.5;
    if (glyph == 0)
        return o;
    const double side = 0.1 + glyph / 1000.0;
    o.contours = {{{0, 0}, {side, 0}, {side, side}, {0, side}}};
    o.xmax = side;
    o.ymax = side;
    return o;
}

fonts::FallbackCluster cluster(std::uint32_t glyph, std::string text, double advance = 0.5,
                               fonts::FallbackScript script = fonts::FallbackScript::Arabic) {
    return fonts::FallbackCluster{{{glyph, 0, 0}}, std::move(text), advance, script};
}

LinePlan shaped_line(std::vector<fonts::FallbackCluster> clusters, std::string text) {
    LinePlan line;
    line.text = std::move(text);
    line.right_to_left = true;
    for (const auto& c : clusters)
        line.width += c.advance * 12;
    line.runs.push_back(ShapedLineRun{std::move(clusters)});
    return line;
}

const cos::Dictionary& font_of(const cos::Document& doc, const cos::Dictionary& fonts,
                               const std::string& name) {
    static cos::Dictionary found;
    found = *doc.resolve_dict(*fonts.get(name));
    return found;
}

TEST(ClusterFonts, DistinctClustersFillFontsOf240) {
    testing::Builder b;
    std::vector<fonts::FallbackCluster> clusters;
    for (std::uint32_t g = 1; g <= 241; ++g)
        clusters.push_back(cluster(g, "\u0628"));
    clusters.push_back(cluster(5, "\u0628"));       // repeats glyph 5: same code
    clusters.push_back(cluster(5, "\u0628", 0.6));  // other advance: a new cluster
    cos::Dictionary item_fonts;
    const cos::Dictionary page_fonts;
    const auto built = build_cluster_fonts(b.doc, {shaped_line(clusters, "x")}, page_fonts,
                                           item_fonts, square_outline);
    ASSERT_TRUE(built) << built.error().to_string();
    EXPECT_EQ(built->clusters.size(), 242u);
    ASSERT_EQ(built->fonts.size(), 2u);
    EXPECT_EQ(built->index_of(cluster(5, "\u0628")), 4u);
    const cos::Dictionary first = font_of(b.doc, item_fonts, built->fonts[0]);
    EXPECT_EQ(first.get("LastChar")->as_integer(), 240);
    const cos::Dictionary second = font_of(b.doc, item_fonts, built->fonts[1]);
    EXPECT_EQ(second.get("LastChar")->as_integer(), 2);
    const cos::Dictionary* procs = first.get("CharProcs")->as_dict();
    ASSERT_TRUE(procs);
    EXPECT_TRUE(procs->contains_key("g01"));
    EXPECT_TRUE(procs->contains_key("gF0"));
    // 240 ToUnicode lines in blocks of at most 100.
    const std::string cmap = testing::decoded(b.doc, *first.get("ToUnicode"));
    EXPECT_NE(cmap.find("100 beginbfchar"), std::string::npos);
    EXPECT_NE(cmap.find("40 beginbfchar"), std::string::npos);
    EXPECT_NE(cmap.find("<01> <0628>"), std::string::npos);
}

TEST(ClusterFonts, NamesAvoidTakenKeysAndRefusalsWriteNothing) {
    testing::Builder b;
    const std::vector<LinePlan> lines{shaped_line({cluster(0, " ")}, " ")};
    // The same call on a copy tells the name an unclaimed key would get.
    cos::Document probe = b.doc.clone();
    cos::Dictionary probe_fonts;
    const std::string expected =
        build_cluster_fonts(probe, lines, {}, probe_fonts, square_outline).value().fonts.at(0);
    EXPECT_TRUE(expected.starts_with("FXAr"));
    cos::Dictionary item_fonts{{expected, cos::Object::name("x")}};
    const cos::Dictionary page_fonts{{expected + "_1", cos::Object::name("x")}};
    const auto built = build_cluster_fonts(b.doc, lines, page_fonts, item_fonts, square_outline);
    ASSERT_TRUE(built);
    ASSERT_EQ(built->fonts.size(), 1u);
    EXPECT_EQ(built->fonts[0], expected + "_2");
    // The space glyph: a d1 line alone, no path.
    const cos::Dictionary font = font_of(b.doc, item_fonts, built->fonts[0]);
    const std::string proc = testing::decoded(b.doc, *font.get("CharProcs")->as_dict()->get("g01"));
    EXPECT_EQ(proc, "500 0 0 0 0 0 d1\n");

    const cos::Bytes before = testing::saved(b.doc);
    cos::Dictionary untouched;
    const auto refused = build_cluster_fonts(
        b.doc, {shaped_line({cluster(1, "\u0628"), cluster(999, "\u062A")}, "x")}, page_fonts,
        untouched, square_outline);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "the Arabic font can't show \"\u062A\"");
    EXPECT_TRUE(untouched.empty());
    EXPECT_EQ(testing::saved(b.doc), before);
}

TEST(ShapedTextBox, PlainAndShapedRunsInOneTextObject) {
    testing::Builder b;
    AddedText box;
    box.text = "H";
    box.x0 = 100;
    box.y0 = 700;
    box.x1 = 300;
    box.y1 = 650;
    LinePlan plain;
    plain.text = "H";
    plain.runs.push_back(PlainLineRun{"H"});
    cos::Dictionary item_fonts;
    std::string content;
    ASSERT_TRUE(
        write_shaped_text_box(b.doc, box, {plain}, {}, item_fonts, content, square_outline));
    EXPECT_EQ(content,
              "BT 0 0 0 rg\n/Span <</ActualText <FEFF0048>>> BDC\n"
              "/FXFHelvetica 12 Tf 0 Tw 1 0 0 1 100 688.6 Tm (H) Tj\nEMC\nET\n");

    // Two clusters of one font share a Tf; code 40 would be "(" and is escaped by the writer.
    LinePlan mixed = shaped_line({cluster(1, "\u0628"), cluster(2, "\u062A")}, "\u0628\u062A");
    mixed.runs.push_back(PlainLineRun{"ok"});
    mixed.runs.push_back(ShapedLineRun{{cluster(1, "\u0628")}});
    content.clear();
    ASSERT_TRUE(
        write_shaped_text_box(b.doc, box, {plain, mixed}, {}, item_fonts, content, square_outline));
    // The right-to-left line is drawn from its right end and carries its text in the glyphs'
    // maps alone: a span's text would be laid out left to right and read back reversed.
    EXPECT_EQ(content.find("<FEFF0628062A>"), std::string::npos) << content;
    EXPECT_NE(content.find("674.2 Tm"), std::string::npos) << content;  // 14.4 below line one
    EXPECT_LT(content.find("(k) Tj"), content.find("(o) Tj")) << content;
    std::size_t tf = 0;
    for (std::size_t at = 0; (at = content.find(" Tf ", at)) != std::string::npos; ++at)
        ++tf;
    // Line one: Helvetica; line two: Type3, Helvetica, Type3 again.
    EXPECT_EQ(tf, 4u) << content;
    EXPECT_EQ(item_fonts.size(), 1u);
}

// A page drawing a shaped box: valid for qpdf, inked where the clusters are, and extracted as
// the line's logical text.
TEST(ShapedTextBox, SavedPageChecksWithTheTools) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    testing::Builder b;
    AddedText box;
    box.text = "\u0628\u062A";
    box.x0 = 20;
    box.y0 = 90;
    box.x1 = 180;
    box.y1 = 10;
    box.size = 40;
    cos::Dictionary item_fonts{
        {"FXFHelvetica", cos::Dictionary{{"Type", cos::Object::name("Font")},
                                         {"Subtype", cos::Object::name("Type1")},
                                         {"BaseFont", cos::Object::name("Helvetica")}}}};
    std::string content;
    ASSERT_TRUE(write_shaped_text_box(
        b.doc, box, {shaped_line({cluster(500, "\u062A"), cluster(600, "\u0628")}, "\u0628\u062A")},
        {}, item_fonts, content, square_outline));
    b.add_page({{"Contents", b.add(testing::plain_stream(content))},
                {"Resources", cos::Dictionary{{"Font", item_fonts}}}});
    const testing::TempFile pdf(testing::saved(b.doc));
    EXPECT_TRUE(testing::qpdf_accepts(pdf));
    const auto pages = testing::render_pages(pdf, 1, 72);
    ASSERT_EQ(pages.size(), 1u);
    // The first square (0.6 em = 24 units) starts at x 20 on the baseline 90 - 0.95 * 40 = 52.
    const auto* ink = pages[0].at(30, 100 - 60);
    EXPECT_LT(ink[0], 100);
    const auto* paper = pages[0].at(190, 100 - 60);
    EXPECT_GT(paper[0], 200);
    EXPECT_NE(testing::document_text(pdf).find("\u062A"), std::string::npos);
}

// With the Arabic face built in, an Arabic text box is added, changed in colour (keeping its
// script) and extracted back; builds without the face skip this.
// A box's lines are planned one at a time in line order, each with its own text and direction,
// and the plans end after the last line.
TEST(ShapedTextBox, LinePlansComeOneLineAtATime) {
    if (!fonts::fallback_face_program(fonts::FallbackScript::Hebrew))
        GTEST_SKIP() << "this build has no Hebrew face";
    AddedText box;
    box.text = "\u05E9\u05DC\u05D5\u05DD\nabc";
    box.x0 = 10, box.y0 = 90, box.x1 = 190, box.y1 = 10;
    box.size = 20;
    LinePlans plans(box);
    const auto first = plans.next();
    ASSERT_TRUE(first && *first) << (first ? "" : first.error().to_string());
    EXPECT_EQ((*first)->text, "\u05E9\u05DC\u05D5\u05DD");
    EXPECT_TRUE((*first)->right_to_left);
    EXPECT_GT((*first)->width, 0);
    const auto second = plans.next();
    ASSERT_TRUE(second && *second);
    EXPECT_EQ((*second)->text, "abc");
    EXPECT_FALSE((*second)->right_to_left);
    const auto end = plans.next();
    ASSERT_TRUE(end);
    EXPECT_FALSE(*end);
}

TEST(ShapedTextBox, ArabicBoxThroughTheItemOperations) {
    if (!fonts::fallback_face_program(fonts::FallbackScript::Arabic))
        GTEST_SKIP() << "this build has no Arabic face";
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    testing::Builder b;
    const cos::ObjectId page_id = b.add_page_with_streams({""});
    AddedText box;
    box.text = "\u0645\u0631\u062D\u0628\u0627";
    box.x0 = 10, box.y0 = 90, box.x1 = 190, box.y1 = 10;
    box.size = 20;
    const auto added = add_item(b.doc, 0, box);
    ASSERT_TRUE(added) << added.error().to_string();
    box.r = 1;
    const auto changed = change_added_item(b.doc, 0, 0, box);
    ASSERT_TRUE(changed) << changed.error().to_string();
    const testing::TempFile pdf(testing::saved(b.doc));
    EXPECT_TRUE(testing::qpdf_accepts(pdf));
    const std::string text = testing::document_text(pdf);
    EXPECT_EQ(text.find('?'), std::string::npos) << text;
    EXPECT_NE(text.find("\u0645"), std::string::npos) << text;

    // Only the changed box's shaped fonts stay on the page, and none once it is removed.
    const auto shaped_fonts = [&b, page_id] {
        const cos::Dictionary page = testing::dict_of(b.doc, page_id);
        const auto resources = b.doc.resolve_dict(*page.get("Resources"));
        const auto fonts = resources ? b.doc.resolve_dict(*resources->get("Font")) : std::nullopt;
        std::size_t count = 0;
        for (const auto& entry : fonts.value_or(cos::Dictionary{}))
            count += entry.key.starts_with("FXAr") ? 1 : 0;
        return count;
    };
    const auto item = find_added_item(b.doc, 0, 0);
    ASSERT_TRUE(item);
    const std::vector<std::string> names = added_item_resource_names(b.doc, item->stream.number);
    const std::size_t used = std::set<std::string>(names.begin(), names.end()).size();
    EXPECT_GT(used, 0u);
    EXPECT_EQ(shaped_fonts(), used);
    ASSERT_TRUE(remove_added_item(b.doc, 0, 0));
    EXPECT_EQ(shaped_fonts(), 0u);
}

// The text two outside readers extract from page 1, bidi controls dropped, white space squeezed.
std::string without_bidi_controls(std::string text) {
    for (const char* control : {"\u202A", "\u202B", "\u202C", "\u200F", "\u200E"})
        for (std::size_t at; (at = text.find(control)) != std::string::npos;)
            text.erase(at, std::string_view(control).size());
    return testing::squeezed(text);
}

// Boxes in the standard faces are drawn glyph by glyph in visual order; readers must still
// extract what was typed, letter by letter in logical order.
TEST(ShapedTextBox, RightToLeftBoxesReadBackInLogicalOrder) {
    if (!testing::have_tools())
        GTEST_SKIP() << "the reference tools are missing";
    struct Case {
        fonts::FallbackScript script;
        std::string text;
        // pdftotext moves the space before a right-to-left word into the left-to-right run
        // before it: only the letters' order is compared.
        bool mixed = false;
    } cases[] = {
        {fonts::FallbackScript::Hebrew, "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"},
        {fonts::FallbackScript::Arabic,
         "\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645"},
        // A lam-alef ligature (one glyph for two letters) and a letter with its vowel mark.
        {fonts::FallbackScript::Arabic, "\u0633\u0644\u0627\u0645 \u0628\u064E\u0627\u0628"},
        // A Latin word and digits keep their own order inside the right-to-left line.
        {fonts::FallbackScript::Hebrew,
         "\u05E9\u05DC\u05D5\u05DD PDF 2024 \u05E2\u05D5\u05DC\u05DD",
         true},
    };
    for (const Case& c : cases) {
        if (!fonts::fallback_face_program(c.script)) {
            ADD_FAILURE() << "this build lacks the face of " << c.text;
            continue;
        }
        testing::Builder b;
        b.add_page({{"MediaBox", cos::Array{0, 0, 612, 792}}});
        AddedText box;
        box.text = c.text;
        box.x0 = 100, box.y0 = 700, box.x1 = 500, box.y1 = 650;
        box.size = 24;
        const auto added = add_item(b.doc, 0, box);
        ASSERT_TRUE(added) << c.text << ": " << added.error().to_string();
        const testing::TempFile pdf(testing::saved(b.doc));
        EXPECT_TRUE(testing::qpdf_accepts(pdf)) << c.text;
        const auto compared = [&c](std::string text) {
            text = without_bidi_controls(std::move(text));
            if (c.mixed)
                std::erase(text, ' ');
            return text;
        };
        std::string expected = c.text + " ";
        if (c.mixed)
            std::erase(expected, ' ');
        EXPECT_EQ(compared(testing::document_text(pdf)), expected) << "pdftotext";
        EXPECT_EQ(compared(folionix::testing::command_output("mutool draw -q -F txt -o - " +
                                                             pdf.path() + " 1")),
                  expected)
            << "mutool";
    }
}

}  // namespace
}  // namespace folionix::edit
