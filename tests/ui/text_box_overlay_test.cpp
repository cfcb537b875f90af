#include "ui/canvas/overlays/typed_boxes.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <iterator>
#include <memory>

#include "fonts/builtin_fonts.hpp"
#include "fonts/text_width.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(TextBoxOverlay, BoxFollowsItsText) {
    const std::array<double, 4> opened{500, 688, 540, 700};  // 40 wide, one 10-point line
    struct Case {
        const char* name;
        bool back;
        double needed;
        double page_width;
        std::size_t lines;
        std::array<double, 4> rect;
    };
    const Case cases[] = {
        {"retyped back to its text keeps its place", true, 300, 612, 3, opened},
        {"grows with the text", false, 80, 612, 1, {500, 688, 580, 700}},
        {"never narrower than when opened", false, 10, 612, 1, {500, 688, 540, 700}},
        {"stops at the page's right edge", false, 300, 612, 1, {500, 688, 612, 700}},
        {"lines grow it downwards", false, 10, 612, 3, {500, 664, 540, 700}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text_box_rect(opened, c.back, c.needed, c.page_width, 10, c.lines), c.rect) << c.name;
    }
    // At the very edge of the page the box keeps one point.
    EXPECT_DOUBLE_EQ(text_box_rect({611.5, 0, 611.6, 12}, false, 50, 612, 10, 1)[2], 612.5);
    EXPECT_FLOAT_EQ(text_box_font(12, 30), 300);
    EXPECT_FLOAT_EQ(text_box_font(12, 0.05f), 1);
}

TEST(TextBoxOverlay, LinesAreCountedAfterWrapping) {
    const auto width = [](std::string_view s) { return static_cast<double>(s.size()); };
    EXPECT_EQ(wrapped_line_count("", 10, width), 1u);
    EXPECT_EQ(wrapped_line_count("short", 10, width), 1u);
    EXPECT_EQ(wrapped_line_count("one two three", 8, width), 2u);  // "one two" | "three"
    EXPECT_EQ(wrapped_line_count("a\nb\n", 10, width), 3u);
    EXPECT_EQ(wrapped_line_count("unbreakableword", 4, width), 1u);  // a word stays whole
}

// The box grows by the width the committed text will have, so each face is measured as itself.
TEST(TextBoxOverlay, LinesAreMeasuredInTheBoxsOwnFace) {
    struct Case {
        const char* name;
        std::uint8_t family;
        bool bold, italic;
        double width;  // of "iiii" at 10 points
    };
    const Case cases[] = {
        {"Helvetica", 0, false, false, 8.88},
        {"Helvetica-Bold", 0, true, false, 11.12},
        {"Times-Roman", 1, false, false, 11.12},
        {"Times-Italic", 1, false, true, 11.12},
        {"Courier", 2, false, false, 24},
        {"Courier-BoldOblique", 2, true, true, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AddedItemSpec style;
        style.size = 10;
        style.family = c.family;
        style.bold = c.bold;
        style.italic = c.italic;
        EXPECT_NEAR(text_box_line_width(style, "iiii"), c.width, 1e-9);
    }
}

TEST(TextBoxOverlay, WarnsOfCharactersTheFontsCannotDraw) {
    EXPECT_FALSE(text_box_undrawable("Caf\u00e9 \u20ac 12\nline", nullptr));
    // No installed face has a private-use character of plane 16.
    const auto unknown = text_box_undrawable("ok \U0010FFFD then", nullptr);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(*unknown, U'\U0010FFFD');
    // Greek and Chinese are written in an installed face that has them (Debian's fonts).
    if (std::filesystem::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")) {
        EXPECT_FALSE(text_box_undrawable("\u039a\u03b1\u03bb\u03b7\n\u4f60\u597d", nullptr));
    }
    // Thai, Arabic and Hebrew letters are checked against the built-in face of their script
    // as they are typed: a letter the face lacks is warned of before the box is finished.
    if (!folionix::fonts::BUILTIN_FONTS.empty()) {
        EXPECT_FALSE(text_box_undrawable("\u0E01\u0E32 \u05E9\u05DC\u05D5\u05DD", nullptr));
        EXPECT_EQ(text_box_undrawable("\u0E01\u0E3B", nullptr), U'\u0E3B');
        EXPECT_EQ(text_box_undrawable("\u05E9\u05EF", nullptr), U'\u05EF');
        EXPECT_EQ(text_box_undrawable("\u0627\u061D", nullptr), U'\u061D');
    } else {
        EXPECT_EQ(text_box_undrawable("\u2192\u0627", nullptr), U'\u0627');
    }
    // A font file of the box's own answers by its character map (this one has only KA).
    std::ifstream in("tests/data/fonts/tamil-ka.ttf", std::ios::binary);
    const engine::SharedBytes tamil = std::make_shared<const std::vector<std::uint8_t>>(
        std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text_box_undrawable("\u0b95\n\u0b95", tamil));
    EXPECT_EQ(text_box_undrawable("\u0b95\u00e9", tamil), U'\u00e9') << "WinAnsi is no help here";
    EXPECT_EQ(content::undrawable_char_message(U'\u2603'),
              "The PDF text fonts can't draw \u201c\u2603\u201d (U+2603). Choose supported text.");
    // The interface draws characters of 16 bits: an emoji is named by its code, never shown as
    // the missing-glyph sign in its own refusal.
    EXPECT_EQ(content::undrawable_char_message(U'\U0001F600'),
              "The PDF text fonts can't draw U+1F600. Choose supported text.");
    EXPECT_EQ(text_box_lacking_face_message({U'\U0001F600', "Noto Sans"}),
              "No installed font draws all of this text: Noto Sans draws its start but not "
              "U+1F600. Put that part in a box of its own, or choose supported text.");
}

// A text that installed faces draw only in part is refused for what stops it: the face that
// draws the most of it from its start, and the first character that face lacks.
TEST(TextBoxOverlay, NamesTheFaceThatLacksAMixedTextsCharacter) {
    if (!std::filesystem::exists("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"))
        GTEST_SKIP() << "Debian's CJK fonts not installed";
    // No installed face has both the Greek with tonos and the ideographs.
    const auto lacking =
        text_box_lacking_face("Mix \u03a9\u03bc\u03ad\u03b3\u03b1 \u0416\u0443\u043a \u4e2d\u6587");
    ASSERT_TRUE(lacking);
    EXPECT_EQ(lacking->c, U'\u4e2d');
    EXPECT_FALSE(lacking->family.empty());
    const std::string message = text_box_lacking_face_message(*lacking);
    EXPECT_NE(message.find(lacking->family + " draws its start but not \u201c\u4e2d\u201d (U+4E2D)"),
              std::string::npos)
        << message;
    for (const char* whole : {"\u039a\u03b1\u03bb\u03b7\n\u4f60\u597d", "Caf\u00e9", ""})
        EXPECT_FALSE(text_box_lacking_face(whole)) << whole;
    // Nothing installed draws its first character: the standard faces' refusal stands.
    EXPECT_FALSE(text_box_lacking_face("\U0010FFFD \u03a9"));
}

}  // namespace
}  // namespace folionix::ui::canvas
