// Text boxes in the standard faces: line plans over the bidirectional order, measuring, and
// breaking into lines with their reading direction.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "edit/objects/text_box_layout.hpp"
#include "edit/objects/cluster_fonts.hpp"
#include "edit/objects/text_font.hpp"
#include "edit/watermark.hpp"
#include "fonts/builtin_fonts.hpp"
#include "fonts/font_program.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/text_shaping.hpp"
#include "support/corpus.hpp"

namespace folionix::edit {
namespace {

AddedText helvetica(double size, double width, std::string text = "") {
    AddedText box;
    box.size = size;
    box.x0 = 0;
    box.x1 = width;
    box.text = std::move(text);
    return box;
}

std::vector<std::string> plain_texts(const FallbackPlan& plan) {
    std::vector<std::string> out;
    for (const LineRun& run : plan.runs) {
        const auto* plain = std::get_if<PlainLineRun>(&run);
        out.push_back(plain ? plain->text : "<shaped>");
    }
    return out;
}

TEST(TextFontPlan, OrdersRunsAndDropsDirectionalControls) {
    const AddedText box = helvetica(10, 100);
    const auto empty = plan_line(box, "", false);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->runs.empty());
    EXPECT_EQ(empty->width, 0);

    // Typed "(abc)" in a right-to-left line still draws as typed, opening bracket first.
    const auto bracketed = plan_line(box, "(abc)", true);
    ASSERT_TRUE(bracketed);
    EXPECT_EQ(plain_texts(*bracketed), (std::vector<std::string>{"(", "abc", ")"}));

    const auto controls = plan_line(box, "\u200F\u061C\u202B", true);
    ASSERT_TRUE(controls);
    EXPECT_TRUE(controls->runs.empty());
    EXPECT_EQ(controls->width, 0);

    EXPECT_NEAR(measure_text(box, "AW", false), 16.11, 1e-9);
}

TEST(TextFontPlan, ParagraphDirectionFollowsTheFirstStrongCharacter) {
    const std::pair<const char*, bool> cases[] = {
        {"\u05E9\u05DC\u05D5\u05DD abc", true},
        {"abc \u05E9\u05DC\u05D5\u05DD", false},
        {"123 \u0645\u0631\u062D\u0628\u0627", true},
        {"123", false},
        {"", false},
    };
    for (const auto& [text, rtl] : cases)
        EXPECT_EQ(paragraph_is_right_to_left(text), rtl) << text;
}

// A box is as wide as its widest line, each line measured in its own direction; a final line
// feed adds an empty line, which widens nothing.
TEST(TextFontPlan, WidestLineMeasuresEveryLineAsDrawn) {
    const AddedText box = helvetica(10, 100);
    const auto widest = [&](std::string text) {
        AddedText b = box;
        b.text = std::move(text);
        return widest_line_width(b);
    };
    EXPECT_EQ(widest(""), 0);
    EXPECT_NEAR(widest("A\nAW"), 16.11, 1e-9);
    EXPECT_NEAR(widest("AW\n"), 16.11, 1e-9);
    EXPECT_NEAR(widest("A\r\nA"), measure_text(box, "A\r", false), 1e-9);
    if (!folionix::fonts::BUILTIN_FONTS.empty()) {
        // Hebrew first: the line is measured right to left, its Latin word included.
        const std::string hebrew = "\u05E9\u05DC\u05D5\u05DD abc";
        EXPECT_NEAR(widest("ab\n" + hebrew), measure_text(box, hebrew, true), 1e-9);
        EXPECT_GT(widest(hebrew), measure_text(box, "abc", false));
    }
}

// A box in a chosen font draws its lines shaped, so they are measured shaped: kerned pairs and
// joined Arabic letters are narrower than their glyphs' nominal advances, and a box sized or
// aligned by those would stand apart from its text.
TEST(TextFontPlan, AnEmbeddedFontMeasuresALineAsItIsDrawn) {
    const cos::Bytes program =
        folionix::testing::read_file_bytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (program.empty())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    AddedText box = helvetica(12, 300);
    box.font = std::make_shared<const std::vector<std::uint8_t>>(program.begin(), program.end());
    for (const std::string text : {"AVAWAY To", "\u0633\u0644\u0627\u0645 \u0644\u0627"}) {
        SCOPED_TRACE(text);
        const bool rtl = paragraph_is_right_to_left(text);
        const auto row = fonts::shape_text_row(*box.font, text, rtl);
        ASSERT_TRUE(row);
        const double measured = measure_text(box, text, rtl);
        EXPECT_NEAR(measured, row->advance * 12, 1e-9);
        const auto nominal = fonts::font_covers_text(*box.font, text, 12);
        ASSERT_TRUE(nominal);
        EXPECT_LT(measured, *nominal - 5);
    }
}

// The characters a box can't draw, with the built-in faces and without them. The faces lack
// U+0E3B (unassigned in Thai), U+05EF (a Hebrew sign newer than the face) and U+061D.
TEST(TextFontDrawable, EachScriptAgainstItsFace) {
    struct Case {
        const char* text;
        std::optional<char32_t> with_faces;
        std::optional<char32_t> without_faces;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"Stra\u00DFe\tund \u20AC", {}, {}},
        {"a \u2192 b", U'\u2192', U'\u2192'},
        {"line\nbreak", {}, {}},
        {"line\r\nbreak", U'\r', U'\r'},
        {"\u0393", U'\u0393', U'\u0393'},
        // Thai is checked first and on its own; what is left is checked without it.
        {"\u0E01\u0E32", {}, U'\u0E01'},
        {"\u0E01\u0E32 \u20AC", {}, U'\u0E01'},
        {"\u0E01\u0E32\u2192", U'\u2192', U'\u0E01'},
        {"\u0E01\u0E3B", U'\u0E3B', U'\u0E01'},
        // Hebrew and Arabic letters their face has are drawn by it.
        {"\u05E9\u05DC\u05D5\u05DD!", {}, U'\u05E9'},
        {"\u05E9\u05EF", U'\u05EF', U'\u05E9'},
        {"\u0645\u0631\u062D\u0628\u0627", {}, U'\u0645'},
        {"\u0627\u061D", U'\u061D', U'\u0627'},
        // A letter its face lacks is found before an earlier character outside WinAnsi.
        {"\u2192\u0627", U'\u2192', U'\u0627'},
        {"\u2192\u05EF", U'\u05EF', U'\u05EF'},
        // Direction marks have no glyph anywhere.
        {"\u0627 \u200F", U'\u200F', U'\u0627'},
        {"x\u061Cy", U'\u061C', U'\u061C'},
    };
    const bool built_in = !fonts::BUILTIN_FONTS.empty();
    for (const Case& c : cases) {
        AddedText box = helvetica(12, 100, c.text);
        box.family = 1;
        EXPECT_EQ(first_undrawable_char(box), built_in ? c.with_faces : c.without_faces) << c.text;
    }

    // A font of the box's own answers by its character map alone (this one has only KA).
    std::ifstream in("tests/data/fonts/tamil-ka.ttf", std::ios::binary);
    AddedText tamil = helvetica(12, 100, "\u0B95\r\n\u0B95");
    tamil.font = std::make_shared<const std::vector<std::uint8_t>>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_EQ(first_undrawable_char(tamil), std::nullopt);
    tamil.text = "\u0B95\u00E9";
    EXPECT_EQ(first_undrawable_char(tamil), U'\u00E9');
    tamil.text = "\u0E01";
    EXPECT_EQ(first_undrawable_char(tamil), U'\u0E01') << "the Thai face is not asked";
}

// A text with Arabic letters: every Arabic letter passes, whatever the Arabic face has; the rest
// must be a tab, WinAnsi, or Thai the Thai face has. The direction marks are not Arabic.
TEST(TextFontDrawable, ArabicTextsByTheirOwnRule) {
    struct Case {
        const char* text;
        std::optional<char32_t> with_faces;
        std::optional<char32_t> without_faces;
    };
    const Case cases[] = {
        {"", {}, {}},
        {"\u0645\u0631\u062D\u0628\u0627\tabc \u20AC\n\u0627", {}, {}},
        {"\u0627\u061D", {}, {}},
        {"\u0627\r\n", U'\r', U'\r'},
        {"\u0627 \u200F", U'\u200F', U'\u200F'},
        {"\u0627 \u061C", U'\u061C', U'\u061C'},
        {"\u0627 \u202B\u0628", U'\u202B', U'\u202B'},
        {"\u0627 \u05E9", U'\u05E9', U'\u05E9'},
        {"\u0627\n\u2192", U'\u2192', U'\u2192'},
        {"\u0627 \u0E01", {}, U'\u0E01'},
        {"\u0627 \u0E3B", U'\u0E3B', U'\u0E3B'},
    };
    const bool built_in = !fonts::BUILTIN_FONTS.empty();
    for (const Case& c : cases)
        EXPECT_EQ(first_char_standard_fonts_cannot_draw(c.text), built_in ? c.with_faces : c.without_faces)
            << c.text;
    EXPECT_TRUE(holds_arabic_letter("abc \u0627"));
    EXPECT_FALSE(holds_arabic_letter("abc\u061C \u05E9"));
}

// The refusals the drawing routes share: Thai by its own texts, the standard faces naming the
// character and its code point with at least four digits.
TEST(TextFontRefusals, ThaiAndStandardFontTexts) {
    using fonts::FallbackFailure;
    EXPECT_EQ(thai_font_error(FallbackFailure::CannotShow, "\u0E01\u0E3B").to_string(),
              "the Thai font can't show \"\u0E01\u0E3B\"");
    EXPECT_EQ(thai_font_error(FallbackFailure::TooComplex, "\u0E01").to_string(),
              "the Thai glyphs are too complex; use a shorter text box");
    EXPECT_EQ(cluster_outline_error(fonts::FallbackScript::Thai, FallbackFailure::TooComplex, "x")
                  .to_string(),
              thai_font_error(FallbackFailure::TooComplex, "x").to_string());
    EXPECT_EQ(error_standard_fonts_cannot_draw(U'\u00E9').to_string(),
              "the standard fonts can't draw \"\u00E9\" (U+00E9); only Western European characters "
              "can be added as text for now");
    EXPECT_EQ(error_standard_fonts_cannot_draw(U'\U0001F600').to_string(),
              "the standard fonts can't draw \"\U0001F600\" (U+1F600); only Western European "
              "characters can be added as text for now");
}

TEST(TextBoxWrap, BreaksAtSpacesWithinTheWidth) {
    struct Case {
        AddedText box;
        std::vector<std::string> lines;
    } cases[] = {
        {helvetica(10, 50, ""), {""}},
        {helvetica(10, 50, "a\n"), {"a", ""}},
        {helvetica(10, 50, "  hello"), {"hello"}},
        {helvetica(10, 50, "a  b"), {"a  b"}},
        {helvetica(10, 50, "aaaa bbbb"), {"aaaa bbbb"}},
        {helvetica(10, 50, "aaaa bbbbb"), {"aaaa", "bbbbb"}},
        {helvetica(12, 5, "one two three"), {"one", "two", "three"}},
        {helvetica(10, 20, "unbreakableword"), {"unbreakableword"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text_box_lines(c.box), c.lines) << c.box.text;
}

TEST(TextBoxWrap, ThaiBreaksBetweenClusters) {
    if (!fonts::fallback_face_program(fonts::FallbackScript::Thai))
        GTEST_SKIP() << "this build has no Thai face";
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "\u0E01";  // one consonant, one cluster each
    AddedText box = helvetica(10, 1);
    box.text = text;
    const auto one = plan_line(box, "\u0E01", false);
    ASSERT_TRUE(one);
    box.x1 = one->width * 15.5;
    const std::vector<TextBoxLine> lines = wrap_text_box(box);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text.size(), 15 * 3u);
    EXPECT_EQ(lines[1].text.size(), 15 * 3u);
    EXPECT_EQ(lines[2].text.size(), 10 * 3u);
    EXPECT_FALSE(lines[0].right_to_left);
}

}  // namespace
}  // namespace folionix::edit
