/*
 * Checks how characters that a paragraph's own font lacks are written as Type 3 fonts drawn from
 * built-in faces. The first two tests take the lower steps by themselves: fallback_glyph_procedure
 * turns one character into drawing operators and an advance, and write_fallback_font puts a set of
 * such glyphs under a free name in a resource dictionary. The other tests go through
 * build_fallback_fonts, which picks a face for a text, hands out one-byte codes and may spread
 * them over several fonts. A refused text must leave the resources empty.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "base/utf8.hpp"
#include "edit/text/fallback_fonts.hpp"
#include "edit/text/type3_fallback.hpp"
#include "fonts/glyph_outline.hpp"
#include "support/corpus.hpp"
#include "fallback_test_faces.hpp"
#include "text_fixtures.hpp"

namespace folionix::edit {
namespace {

using testing::decoded;

TEST(Type3Fallback, GlyphNumbersAndProcedures) {
    struct Case {
        double value;
        const char* text;
    };
    // Numbers keep at most four decimals and lose trailing zeros, so 333.3333333 becomes 333.3333
    // and 1.99999 rounds up to a bare 2.
    for (const Case c : {Case{500, "500"},
                         {123.45, "123.45"},
                         {333.3333333, "333.3333"},
                         {1.99999, "2"},
                         {-3, "-3"},
                         {0, "0"}}) {
        EXPECT_EQ(format_glyph_number(c.value), c.text);
    }
    REQUIRE_FACES(faces);
    const fonts::BuiltinFont& face = faces->japanese.front();
    const auto space = fallback_glyph_procedure(face, U' ');
    ASSERT_TRUE(space);
    // A space has no outline, so its procedure is just the advance in thousandths of an em, an
    // empty box for d1, and a fill with no path.
    EXPECT_EQ(space->procedure, format_glyph_number(1000 * space->advance) + " 0 0 0 0 0 d1\nf\n");
    // Greek is narrowed to its ink plus 0.05 em on either side.
    const auto alpha = fallback_glyph_procedure(face, U'\u03B1');
    ASSERT_TRUE(alpha);
    const auto outline = fonts::glyph_outline(face.data, U'\u03B1').value();
    // Ink from 0.1 to 0.6 em, for example, would give an advance of 0.5 + 0.1 = 0.6 em, whatever
    // advance the face itself has.
    EXPECT_NEAR(alpha->advance, outline.xmax - outline.xmin + 0.1, 1e-9);
    EXPECT_TRUE(alpha->procedure.ends_with("h\nf\n"));
    EXPECT_EQ(fallback_glyph_procedure(face, U'\U000F0000').error(),
              Error::message("the DejaVu Sans fallback font has no glyph for U+F0000"));
}

TEST(Type3Fallback, FontObjectsAndNames) {
    REQUIRE_FACES(faces);
    cos::Document doc = cos::Document::new_document();
    // FXJp and FXJp1 are taken, so the new font has to become FXJp2.
    cos::Dictionary resources{{"FXJp", 1}, {"FXJp1", 2}};
    std::vector<FallbackGlyph> glyphs;
    // Codes run from 1 to 120; code 5 alone gets a character beyond U+FFFF.
    for (int i = 1; i <= 120; ++i)
        glyphs.push_back({"0 0 0 0 0 0 d1\nf\n", 0.5, i == 5 ? U'\U0001F600' : char32_t(0x400 + i),
                          static_cast<std::uint8_t>(i)});
    const std::string name =
        write_fallback_font(doc, resources, faces->japanese.front(), glyphs, "FXJapanese", "FXJp");
    EXPECT_EQ(name, "FXJp2");
    // The font itself sits directly in the resources.
    ASSERT_TRUE(resources.get("FXJp2")->as_dict());
    const cos::Dictionary font = *resources.get("FXJp2")->as_dict();
    EXPECT_EQ(font.get_name("Name"), "FXJapanese");
    EXPECT_EQ(font.get_integer("LastChar"), 120);
    // An advance of 0.5 em is stored as 500, the same thousandths the procedures use.
    EXPECT_EQ(font.get("Widths")->as_array()->front(), cos::Object(500.0));
    const std::string cmap = decoded(doc, *font.get("ToUnicode"));
    // ToUnicode text is UTF-16: U+1F600 less 0x10000 is 0xF600, which splits into D83D and DE00.
    EXPECT_NE(cmap.find("<05> <D83DDE00>\n"), std::string::npos);
    // More than 100 mappings are cut into blocks a CMap reader accepts.
    EXPECT_NE(cmap.find("100 beginbfchar\n"), std::string::npos);
    EXPECT_NE(cmap.find("endbfchar\n20 beginbfchar\n"), std::string::npos);
    const auto descriptor = doc.resolve_dict(*font.get("FontDescriptor")).value();
    EXPECT_EQ(descriptor.get_name("FontName"), "DejaVuSans-Book");
    EXPECT_EQ(descriptor.get_integer("Flags"), 4);
}

TEST(FallbackFonts, RefusalsAndTheHebrewFace) {
    REQUIRE_FACES(faces);
    cos::Document doc = cos::Document::new_document();
    cos::Dictionary resources;
    const FallbackFaces none;
    struct Case {
        const char* text;
        const FallbackFaces* faces;
        const char* message;
    };
    // Niqqud and an empty text are refused even with faces at hand; the other cases run without
    // faces. For the check mark and the emoji, the message names the character that can't be
    // drawn, not the plain letters before it.
    const Case cases[] = {
        {"\u05E9\u05B8\u05DC", &*faces,
         "Hebrew points (niqqud) can't be written into a PDF yet; type the text without them"},
        {"\u05E9\u05DC", &none,
         "this text needs Folionix's Hebrew fallback font (Noto Sans Hebrew), which this build "
         "doesn't include"},
        {"", &*faces, "replacement text is empty"},
        {"\u65E5", &none,
         "this text needs Folionix's Japanese fallback font, which this build doesn't include "
         "(official releases do)"},
        {"ok \u2713", &none,
         "the paragraph's font has no glyph for \u2713 (U+2713) and this build has no fallback "
         "font for it; choose a font that has it (Load font… or Installed fonts…), or use an "
         "official release, which includes Folionix's fallback fonts"},
        {"a\U0001F600", &none,
         "the paragraph's font has no glyph for \U0001F600 (U+1F600) and this build has no "
         "fallback font for it; choose a font that has it (Load font… or Installed fonts…), or "
         "use an official release, which includes Folionix's fallback fonts"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(build_fallback_fonts(doc, resources, c.text, *c.faces).error(),
                  Error::message(c.message))
            << c.text;
        // The cases share doc and resources, so a font left behind by one refusal would also upset
        // the cases after it.
        EXPECT_TRUE(resources.empty());
    }
    const auto hebrew = build_fallback_fonts(doc, resources, "\u05E9\u05DC\u05D5\u05DD", *faces);
    ASSERT_TRUE(hebrew);
    EXPECT_EQ(hebrew->family, "Noto Sans Hebrew");
    EXPECT_EQ(hebrew->fonts, std::vector<std::string>{"FXHe"});
    EXPECT_EQ(doc.resolve_dict(*resources.get("FXHe")).value().get_name("Name"), "FXHebrew");

    // 241 distinct characters need two fonts.
    std::string many;
    // The ranges hold 64 + 17 + 7 + 25 + 128 = 241 characters; the Greek capitals are split
    // because U+03A2 is unassigned.
    for (const auto& [first, last] : {std::pair<char32_t, char32_t>{0x410, 0x44F},
                                     {0x391, 0x3A1},
                                     {0x3A3, 0x3A9},
                                     {0x3B1, 0x3C9},
                                     {0x100, 0x17F}}) {
        for (char32_t c = first; c <= last; ++c)
            base::append_utf8(many, c);
    }
    const auto cyrillic = build_fallback_fonts(doc, resources, many, *faces);
    ASSERT_TRUE(cyrillic) << cyrillic.error().to_string();
    EXPECT_EQ(cyrillic->fonts, (std::vector<std::string>{"FXJp", "FXJp1"}));
    // U+017F is appended last, as number 241, and gets code 1 of the second font (index 1); the
    // 240 before it fill the first.
    EXPECT_EQ(cyrillic->codes.at(0x17F), (std::pair<std::size_t, std::uint8_t>{1, 1}));
}

// A Japanese face that has every character draws the whole text; where none has them all, each
// character comes from a face that has it, and one no face has is refused by the first face.
TEST(FallbackFonts, OneFaceForTheWholeText) {
    REQUIRE_FACES(faces);
    FallbackFaces two;
    // With the Hebrew face first among the Japanese ones, the result shows the order of choice,
    // and the font is named FXJp whichever face draws it.
    two.japanese = {*faces->hebrew, faces->japanese.front()};
    struct Case {
        const char* text;
        const char* family;  // or the refusal
    };
    // DejaVu Sans wins the first text from second place because it has all the characters; the
    // shekel sign stops at the first face, which has it.
    for (const Case c : {Case{"A \u0416\u2713", "DejaVu Sans"},
                         {"\u20AA", "Noto Sans Hebrew"},
                         {"\u0416\U000F0000",
                          "the Noto Sans Hebrew fallback font has no glyph for U+F0000"}}) {
        // A new document and dictionary for each text keeps FXJp free; shared ones would push the
        // second success to another name.
        cos::Document doc = cos::Document::new_document();
        cos::Dictionary resources;
        const auto built = build_fallback_fonts(doc, resources, c.text, two);
        if (built) {
            // A text that is built when a refusal is expected fails here, because family then
            // holds a message and not a face name.
            EXPECT_EQ(built->family, c.family) << c.text;
            EXPECT_EQ(built->fonts, std::vector<std::string>{"FXJp"}) << c.text;
        } else {
            EXPECT_EQ(built.error(), Error::message(c.family)) << c.text;
            EXPECT_TRUE(resources.empty());
        }
    }
}

}  // namespace
}  // namespace folionix::edit
