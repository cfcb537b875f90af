// Reading order and capture on hand-made pages whose right answer is known.
#include <gtest/gtest.h>

#include "pdf_builder.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/pdf_context.hpp"

namespace folionix::render {
namespace {

using testing::FixturePage;
using testing::bytes_of;
using testing::make_pdf;

// Extracts one page with a fresh context, so no test sees state left by another. The failure check
// is an EXPECT because gtest's ASSERT macros need a function that returns void; a failed
// extraction is therefore recorded and comes back as an empty string, which then also fails the
// caller's comparison.
std::string page_text(const std::vector<FixturePage>& pages, std::size_t index = 0,
                      TextExclusions exclusions = {}) {
    PdfContext context(mupdf::mupdf_engine(), bytes_of(make_pdf(pages)), RenderSettings{});
    auto text = context.extract_text(index, std::move(exclusions));
    EXPECT_TRUE(text.has_value()) << (text ? "" : text.error());
    return text ? text->text_range(0, text->chars.size()) : std::string();
}

// The baselines are 710, 696 and 682 on the right and 700, 686 and 672 on the left. Sorting lines
// purely from top to bottom would begin with "Right one" and interleave the columns.
TEST(FixtureText, TwoColumnsReadLeftColumnFirst) {
    // The right column starts higher than the left one; each column is read whole.
    const std::string content =
        "BT /F1 12 Tf 14 TL 72 700 Td (Left one) Tj T* (Left two) Tj T* (Left three) Tj ET\n"
        "BT /F1 12 Tf 14 TL 330 710 Td (Right one) Tj T* (Right two) Tj T* (Right three) Tj ET\n";
    EXPECT_EQ(page_text({{content}}),
              "Left one\nLeft two\nLeft three\nRight one\nRight two\nRight three");
}

TEST(FixtureText, RotatedPageReadsUpright) {
    const std::string content =
        "BT /F1 12 Tf 14 TL 72 700 Td (First line) Tj T* (Second line) Tj ET\n";
    EXPECT_EQ(page_text({{content, "/Rotate 90"}}), "First line\nSecond line");
}

TEST(FixtureText, RightToLeftTextIsReordered) {
    // Codes a, b, c are drawn left to right and map to alef, bet, gimel: read right to left.
    const std::string content = "BT /F2 12 Tf 72 700 Td (abc) Tj ET\n";
    // The glyph furthest right is gimel, so it comes first in the expected string: gimel, bet,
    // alef, the reverse of the drawing order.
    EXPECT_EQ(page_text({{content}}), "\u05D2\u05D1\u05D0");
}

TEST(FixtureText, ActualTextReplacesTheLigatureGlyphs) {
    const std::string content =
        "BT /F1 12 Tf 72 700 Td (a) Tj /Span << /ActualText (fi) >> BDC (XY) Tj EMC (b) Tj ET\n";
    PdfContext context(mupdf::mupdf_engine(), bytes_of(make_pdf({{content}})), RenderSettings{});
    auto text = context.extract_text(0, {});
    ASSERT_TRUE(text.has_value());
    // Four glyphs are drawn (a, X, Y, b), but X and Y share one replacement, so three characters
    // remain. This is an ASSERT because the lines below index up to chars[2].
    ASSERT_EQ(text->chars.size(), 3u);
    EXPECT_EQ(text->chars[1].text, "fi");
    // The merged character covers both glyph boxes.
    EXPECT_LT(text->chars[1].rect.x0, text->chars[2].rect.x0);
    EXPECT_GT(text->chars[1].rect.x1 - text->chars[1].rect.x0,
              text->chars[0].rect.x1 - text->chars[0].rect.x0);
}

TEST(FixtureText, InvisibleTextIsKeptUnlessImagesAreExcluded) {
    // Render mode 3 neither fills nor strokes. It is set in the second text object because text
    // state outlives ET: set any earlier, it would hide "Seen" as well.
    const std::string content =
        "BT /F1 12 Tf 72 700 Td (Seen) Tj ET BT 3 Tr /F1 12 Tf 72 680 Td (Hidden) Tj ET\n";
    EXPECT_EQ(page_text({{content}}), "Seen\nHidden");
    TextExclusions images;
    images.exclude_images = true;
    EXPECT_EQ(page_text({{content}}, 0, std::move(images)), "Seen");
}

TEST(FixtureText, TaggedTableIsExcludedUpToItsEnd) {
    // The inner Span closes with its own EMC before the Table's EMC. Exclusion has to follow the
    // nesting: "Cell" is dropped although it sits in a Span, and "After" counts again once the
    // outer EMC has passed.
    const std::string content =
        "BT /F1 12 Tf 72 700 Td (Before) Tj ET\n"
        "/Table << /MCID 1 >> BDC BT /F1 12 Tf 72 680 Td /Span << /MCID 2 >> BDC (Cell) Tj EMC "
        "ET EMC\n"
        "BT /F1 12 Tf 72 660 Td (After) Tj ET\n";
    TextExclusions tables;
    tables.exclude_tables = true;
    EXPECT_EQ(page_text({{content}}, 0, std::move(tables)), "Before\nAfter");
}

TEST(FixtureText, MixedReplacementSpanFailsTheCount) {
    // One replacement text, x, stands for both a and b, but b also lies in a TD, which the table
    // exclusion drops. A single x cannot be half counted, so the whole extraction fails instead of
    // returning a doubtful count.
    const std::string content =
        "BT /F1 12 Tf 72 700 Td /Span << /ActualText (x) >> BDC (a) Tj /TD BMC (b) Tj EMC EMC "
        "ET\n";
    PdfContext context(mupdf::mupdf_engine(), bytes_of(make_pdf({{content}})), RenderSettings{});
    TextExclusions tables;
    tables.exclude_tables = true;
    auto text = context.extract_text(0, std::move(tables));
    ASSERT_FALSE(text.has_value());
    EXPECT_EQ(text.error(),
              "a replacement text span mixes included and excluded content; disable the "
              "exclusions to count this page");
}

TEST(FixtureText, PageOutOfRangeAndUnparsableDocument) {
    PdfContext context(mupdf::mupdf_engine(), bytes_of(make_pdf({{""}})), RenderSettings{});
    // Page indexes start at zero, so index 1 is the first one past the end of this one-page
    // document.
    EXPECT_EQ(context.extract_text(1, {}).error(), "the page could not be read");
    // A page with no content is a success with empty lists, not an error.
    auto empty = context.extract_text(0, {});
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->chars.empty() && empty->lines.empty() && empty->space_before.empty());

    // Construction gives no sign that the bytes are unusable; the parse error appears in the
    // answer to each request, with the same words for text and for drawing.
    PdfContext broken(mupdf::mupdf_engine(), bytes_of("not a pdf at all"), RenderSettings{});
    EXPECT_EQ(broken.extract_text(0, {}).error(), "the document could not be parsed");
    const RenderResult r = broken.render_page(PageJob{});
    EXPECT_EQ(r.error, "the document could not be parsed");
    EXPECT_TRUE(r.warnings.empty());
}

}  // namespace
}  // namespace folionix::render
