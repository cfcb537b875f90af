// The capture device fed with synthetic glyphs and marked-content events.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "render/glyph_trace.hpp"
#include "render/text_device.hpp"

namespace folionix::render {
namespace {

// A 10-point glyph of advance 600 at (x, y) in a y-down page space.
void draw(TextDevice& dev, std::string text, double x, double y = 100,
          DrawMode mode = DrawMode::Fill, double size = 10, double angle_deg = 0) {
    DrawnGlyph g;
    g.unicode = std::move(text);
    g.advance = 600;
    const double r = angle_deg * 3.14159265358979 / 180;
    // Glyph space is y-up; the page space is y-down, so the glyph matrix flips y.
    const Matrix glyph{
        size * std::cos(r), size * std::sin(r), size * std::sin(r), -size * std::cos(r), x, y};
    // The advance counts thousandths of the size: at size 10, 600 makes a glyph 6 wide, so one
    // drawn at x = 10 ends at 16.
    dev.draw_glyph(g, Matrix{}, glyph, mode);
}

// The bar after each glyph keeps boundaries visible: two glyphs give "a|b|", one merged glyph
// gives "ab|".
std::string texts(const TextDevice& dev) {
    std::string out;
    for (const GlyphRecord& g : dev.glyphs())
        out += g.text + "|";
    return out;
}

TEST(TextDevice, ExcludedTagsHideTheirWholeContent) {
    struct Case {
        std::string tag;
        bool tables, code, images;
        bool hidden;
    };
    // Tag names match by exact case, so TH is hidden and Th is not. The last row shows that Figure
    // depends on the image switch alone.
    const std::vector<Case> cases{
        {"Table", true, false, false, true}, {"TH", true, false, false, true},
        {"Th", true, false, false, false},   {"TD", false, false, false, false},
        {"Code", false, true, false, true},  {"Figure", false, false, true, true},
        {"Figure", true, true, false, false}};
    for (const Case& c : cases) {
        TextExclusions ex;
        ex.exclude_tables = c.tables;
        ex.exclude_code = c.code;
        ex.exclude_images = c.images;
        TextDevice dev(std::move(ex));
        dev.begin_marked_content(c.tag, false, 0);
        dev.begin_marked_content("Span", true, 7);  // nested content with its own MCID
        draw(dev, "a", 10);
        dev.end_marked_content();
        // Drawn after the nested Span has closed but inside the tag under test: an inner end must
        // not lift the outer exclusion. Only "c", after the outer end, is free of it.
        draw(dev, "b", 20);
        dev.end_marked_content();
        draw(dev, "c", 30);
        EXPECT_EQ(texts(dev), c.hidden ? "c|" : "a|b|c|") << c.tag;
    }
}

TEST(TextDevice, MarkedContentIdentifiersAndUnbalancedEnds) {
    TextExclusions ex;
    ex.mcids = {3};
    TextDevice dev(std::move(ex));
    dev.end_marked_content();  // unbalanced: depth stays 0
    EXPECT_EQ(dev.depth(), 0u);
    dev.begin_marked_content("P", true, 3);
    draw(dev, "x", 10);
    dev.end_marked_content();
    dev.begin_marked_content("P", true, 4);
    draw(dev, "y", 20);
    dev.end_marked_content();
    EXPECT_EQ(texts(dev), "y|");
    // Both sequences are closed, so the exclusion opened by identifier 3 must not linger.
    EXPECT_FALSE(dev.excluded());
}

TEST(TextDevice, ReplacementSpans) {
    {  // the outer span wins over a nested one and stands for both glyphs
        TextDevice dev({});
        dev.begin_marked_content("Span", false, 0);
        // The replacement text follows the begin of its sequence, and that sequence's end closes
        // the span. The glyph list is therefore read only after the end.
        dev.begin_actual_text("fi");
        dev.begin_marked_content("Span", false, 0);
        dev.begin_actual_text("zz");
        draw(dev, "f", 10);
        dev.end_marked_content();
        // The nested sequence has ended here, yet this glyph still belongs to the outer span; were
        // the span closed early, "i" would appear as a glyph of its own.
        draw(dev, "i", 16);
        dev.end_marked_content();
        ASSERT_EQ(dev.glyphs().size(), 1u);
        EXPECT_EQ(dev.glyphs()[0].text, "fi");
        EXPECT_FLOAT_EQ(dev.glyphs()[0].rect.x0, 10);
        // The merged box runs from the left edge of "f" at 10 to the right edge of "i", 16 + 6 =
        // 22.
        EXPECT_FLOAT_EQ(dev.glyphs()[0].rect.x1, 22);
        ASSERT_EQ(dev.spans().size(), 1u);
        EXPECT_TRUE(dev.spans()[0].merged);
        EXPECT_EQ(dev.spans()[0].covered.size(), 2u);
    }
    {  // an empty replacement makes the glyphs vanish
        TextDevice dev({});
        dev.begin_marked_content("Span", false, 0);
        dev.begin_actual_text("");
        draw(dev, "a", 10);
        dev.end_marked_content();
        EXPECT_TRUE(dev.glyphs().empty());
        // The span is still recorded although it yields no glyph; merged is false because there
        // was nothing to put in place of "a".
        ASSERT_EQ(dev.spans().size(), 1u);
        EXPECT_FALSE(dev.spans()[0].merged);
    }
    {  // glyphs that turn by 90 degrees cannot be merged: they stay, the text is lost
        TextDevice dev({});
        dev.begin_marked_content("Span", false, 0);
        dev.begin_actual_text("xy");
        draw(dev, "a", 10);
        draw(dev, "b", 20, 100, DrawMode::Fill, 10, 90);
        // Ends the span directly while its marked content is still open.
        dev.end_replacement_span();
        EXPECT_EQ(texts(dev), "a|b|");
        EXPECT_TRUE(dev.spans().empty());
    }
    {  // a UTF-16 replacement text with its byte-order mark
        TextDevice dev({});
        dev.begin_marked_content("Span", false, 0);
        // The length is passed because the text holds a zero byte, where a plain C string would
        // end. After the mark FE FF, the bytes 00 41 are one big-endian unit, U+0041.
        dev.begin_actual_text(std::string("\xFE\xFF\x00\x41", 4));
        draw(dev, "x", 10);
        dev.end_marked_content();
        EXPECT_EQ(texts(dev), "A|");
    }
}

TEST(TextDevice, ExcludedGlyphsInsideASpanMarkItMixed) {
    TextExclusions ex;
    ex.exclude_tables = true;
    TextDevice dev(std::move(ex));
    dev.begin_marked_content("Span", false, 0);
    dev.begin_actual_text("x");
    draw(dev, "a", 10);
    dev.begin_marked_content("TD", false, 0);
    draw(dev, "b", 20);
    dev.end_marked_content();
    dev.end_marked_content();
    // The replacement stands for "a", which is allowed, and "b", which is table content. The span
    // is flagged, and neither the replacement nor "a" itself comes out.
    EXPECT_TRUE(dev.mixed());
    EXPECT_TRUE(dev.glyphs().empty());

    TextExclusions only_table;
    only_table.exclude_tables = true;
    TextDevice quiet(std::move(only_table));
    quiet.begin_marked_content("Span", false, 0);
    quiet.begin_actual_text("x");
    quiet.begin_marked_content("TD", false, 0);
    draw(quiet, "b", 20);
    quiet.end_marked_content();
    quiet.end_marked_content();
    EXPECT_FALSE(quiet.mixed());  // only table text: the span disappears silently
    EXPECT_TRUE(quiet.glyphs().empty());
}

TEST(TextDevice, GlyphsWithoutVisibleTextOrPlaceAreDropped) {
    TextDevice dev({});
    draw(dev, "\x01", 10);                           // control character only
    draw(dev, " ", 20);                              // a space is kept
    draw(dev, "a", 1e300);                           // not finite as a float
    draw(dev, "b", 30, 100, DrawMode::Fill, 20000);  // taller than 10,000
    draw(dev, "z", 40, 100, DrawMode::Fill, 0);      // zero size stays
    // Has an advance and a usable matrix but no text, so the missing text alone is what drops it.
    DrawnGlyph unmapped;
    unmapped.advance = 500;
    dev.draw_glyph(unmapped, Matrix{}, Matrix{10, 0, 0, -10, 0, 0}, DrawMode::Fill);
    EXPECT_EQ(texts(dev), " |z|");
    const GlyphRecord& z = dev.glyphs()[1];
    EXPECT_EQ(z.rect.x1 - z.rect.x0, 0);
    // A zero-size matrix has no direction to normalise; the result falls back to (1, 0) instead of
    // the NaN that dividing by a zero length would give.
    EXPECT_EQ(z.direction_x, 1);
    EXPECT_EQ(z.direction_y, 0);
}

TEST(TextDevice, DirectionOrientationAndInvisibleText) {
    TextDevice dev({});
    draw(dev, "a", 10, 100, DrawMode::Invisible);
    draw(dev, "b", 10, 100, DrawMode::Fill, 10, 90);  // turned to run downward on the page
    ASSERT_EQ(dev.glyphs().size(), 2u);
    EXPECT_EQ(dev.glyphs()[0].orientation, 0);
    EXPECT_EQ(dev.glyphs()[1].orientation, 1);

    TextExclusions images;
    // Excluding images also drops invisible text, the mode in which OCR layers are commonly laid
    // over scanned pages.
    images.exclude_images = true;
    TextDevice no_ocr(std::move(images));
    draw(no_ocr, "a", 10, 100, DrawMode::Invisible);
    EXPECT_TRUE(no_ocr.glyphs().empty());
}

TEST(TextDevice, Advances) {
    // The width is not what fails here, since 65 with the smaller 0.1 is accepted below; it is the
    // 300 that leads to the fallback of 600.
    EXPECT_EQ(type3_advance(300, 0.5, 0.001), 600);
    // The width is scaled by the matrix and then to thousandths: 500 * 0.001 * 1000 = 500.
    EXPECT_DOUBLE_EQ(type3_advance(65, 500, 0.001), 500);
    EXPECT_EQ(type3_advance(65, 0, 0.001), 600);
    // Worked in single precision: a width that overflows it is no width.
    EXPECT_EQ(type3_advance(65, 1e36, 1), 600);
    // A subnormal product is no usable width either.
    EXPECT_EQ(type3_advance(65, 1e-42, 1), 600);
    EXPECT_EQ(type3_advance(65, -2, 1), 600);
    // EXPECT_EQ compares exactly, so the expected value repeats the product in float and in this
    // order; computed in double it could differ in the last digits.
    EXPECT_EQ(type3_advance(65, 0.1, 0.001), static_cast<double>(0.001f * 0.1f * 1000.0f));
    // With no width the result is 500, whatever the 200 might suggest. A width of zero gives way
    // to the second argument, 700, while a positive one, 250, is taken as it is.
    EXPECT_EQ(outline_advance(std::nullopt, 200), 500);
    EXPECT_EQ(outline_advance(0.0, 700), 700);
    EXPECT_EQ(outline_advance(250.0, 700), 250);
}

TEST(TextDevice, TraceFormsOfNumbersMatricesAndTexts) {
    // Whole numbers keep a ".0". The exponent form appears at 1e16 and at 2.5e-5, while 1e-4 is
    // still written out as 0.0001.
    const std::pair<double, std::string_view> numbers[] = {
        {1, "1.0"},     {-0.5, "-0.5"},     {72, "72.0"},        {0, "0.0"},
        {1e16, "1e16"}, {2.5e-5, "2.5e-5"}, {1e-4, "0.0001"},    {0.1, "0.1"},
        {NAN, "NaN"},   {INFINITY, "inf"},  {-INFINITY, "-inf"}, {-1.5e20, "-1.5e20"},
    };
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(trace_number(value), text) << value;
    EXPECT_EQ(trace_matrix(Matrix{1, 0, 0, 1, 72, 720}), "[1.0, 0.0, 0.0, 1.0, 72.0, 720.0]");
    EXPECT_EQ(trace_text("a\"b\\c\td\r\n"), R"("a\"b\\c\td\r\n")");
    EXPECT_EQ(trace_text(std::string("x\0y", 3)), R"("x\0y")");
    // The literal is split after \x8b because a hex escape takes in every hex digit that follows,
    // and the "ca" of "caf" would be read as part of it. Control and zero-width characters are
    // escaped, while é passes through as its own bytes.
    EXPECT_EQ(trace_text("\x01\xc2\x85\xe2\x80\x8b"
                         "caf\xc3\xa9"),
              "\"\\u{1}\\u{85}\\u{200b}caf\xc3\xa9\"");
}

// The trace is asked for glyph by glyph: set (even empty), every glyph is written; unset, none.
TEST(TextDevice, TraceFollowsTheVariableGlyphByGlyph) {
    // The device exists before the variable is set, so a setting read once at construction would
    // fail this test.
    TextDevice dev({});
    ::setenv("FOLIONIX_TEXT_DEBUG", "", 1);
    testing::internal::CaptureStderr();
    draw(dev, "A", 72, 720);
    // A glyph without text never reaches the glyph list, but the trace must still report it, on a
    // NOUNICODE line.
    DrawnGlyph unmapped;
    unmapped.advance = 500;
    dev.draw_glyph(unmapped, Matrix{}, Matrix{10, 0, 0, -10, 0, 0}, DrawMode::Fill);
    // Fetching the text also ends the capture. GoogleTest allows one stderr capture at a time, so
    // this has to come before the next CaptureStderr.
    const std::string traced = testing::internal::GetCapturedStderr();
    ::unsetenv("FOLIONIX_TEXT_DEBUG");
    EXPECT_EQ(traced,
              "ol \"A\" transform=[1.0, 0.0, 0.0, 1.0, 0.0, 0.0] glyph_transform=[10.0, 0.0, 0.0, "
              "-10.0, 72.0, 720.0]\n"
              "NOUNICODE ol [10.0, 0.0, 0.0, -10.0, 0.0, 0.0]\n");
    testing::internal::CaptureStderr();
    draw(dev, "B", 80, 720);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace folionix::render
