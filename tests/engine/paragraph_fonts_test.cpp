// Opening paragraphs set in other producers' fonts: a paragraph with glyphs whose font says no
// character for them is refused with a reason, and the preview gets the page's composite fonts
// with a character map.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/utf8.hpp"
#include "engine/session/engine.hpp"
#include "engine/session/paragraph_source.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/program_glyphs.hpp"
#include "session_fixtures.hpp"
#include "support/corpus.hpp"
#include "support/document_fixtures.hpp"

namespace folionix::engine {
namespace {

const OpenDocument* opened(Engine& engine, const char* name) {
    const std::string path = std::string("tests/data/producers/fonts/") + name;
    const auto id = engine.open_bytes(name, std::nullopt, testing::read_file(path));
    return id ? engine.find(*id) : nullptr;
}

TEST(ParagraphFonts, AParagraphOpensOnlyWhenItsFontsSayWhichLettersTheyDraw) {
    Engine engine = testing::fixed_clock_engine();
    const OpenDocument* unnamed = opened(engine, "type3-unnamed.pdf");
    ASSERT_TRUE(unnamed);
    const auto refused = paragraph_source(*unnamed, 0, 0);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), unreadable_font_refusal());
    // The window shows it through the translation lookup, as every other text.
    const i18n::Translate german = [](std::string_view english) -> std::string_view {
        return english.starts_with("This paragraph's font doesn't say")
                   ? "Die Schrift dieses Absatzes sagt nicht, welche Buchstaben einige ihrer "
                     "Glyphen sind."
                   : english;
    };
    EXPECT_EQ(unreadable_font_refusal(german),
              "Die Schrift dieses Absatzes sagt nicht, welche Buchstaben einige ihrer Glyphen "
              "sind.");

    // pdfTeX's bitmap fonts name their glyphs by number: read as TeX's T1 encoding.
    const OpenDocument* bitmap = opened(engine, "tex-type3-bitmap.pdf");
    ASSERT_TRUE(bitmap);
    const auto read = paragraph_source(*bitmap, 0, 0);
    ASSERT_TRUE(read) << read.error();
    EXPECT_TRUE(read->block.text.starts_with("V\u00E1clav Havel wrote plays, essays and letters. "
                                             "His first stories"))
        << read->block.text;
}

// A composite TrueType subset (Chromium's Identity-H fonts) keeps no character map a rasteriser
// can use; the preview's copy maps each of the page's characters to the glyph the page draws.
TEST(ParagraphFonts, ThePreviewDrawsCompositeFontsByCharacter) {
    Engine engine = testing::fixed_clock_engine();
    const OpenDocument* doc = opened(engine, "chromium-cid.pdf");
    ASSERT_TRUE(doc);
    const std::vector<edit::DocumentFont> fonts = page_font_programs(*doc, 0);
    ASSERT_EQ(fonts.size(), 1u);
    for (const char32_t c : U"The winter harbour") {
        if (c != 0) {
            EXPECT_TRUE(fonts::glyph_outline(fonts.front().program, c)) << std::uint32_t(c);
        }
    }
    // A letter the page never shows has no glyph in the subset, and none is made up.
    EXPECT_FALSE(fonts::glyph_outline(fonts.front().program, U'Q'));
}

// A CID-keyed CFF program (pyHanko's Noto Serif JP subset) is bare CFF: the preview's copy is
// an OpenType font around the program whose map goes through the program's charset to the glyph
// of each character's CID.
TEST(ParagraphFonts, ThePreviewDrawsCidKeyedCffFontsByCharacter) {
    const auto path = folionix::testing::kCorpus / "fonts/cid-cff-fontembed.pdf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "the corpus is not here";
    Engine engine = testing::fixed_clock_engine();
    const auto id = engine.open_bytes("cid-cff.pdf", std::nullopt, testing::read_file(path));
    ASSERT_TRUE(id);
    const std::vector<edit::DocumentFont> fonts = page_font_programs(*engine.find(*id), 0);
    ASSERT_EQ(fonts.size(), 1u);  // Times-Roman is not embedded
    for (const char32_t c : U"\u30C6\u30B9\u30C8") {
        if (c != 0) {
            EXPECT_TRUE(fonts::glyph_outline(fonts.front().program, c)) << std::uint32_t(c);
        }
    }
    EXPECT_FALSE(fonts::glyph_outline(fonts.front().program, U'\u6F22'));  // not on the page
}

// Simple fonts whose programs are not sfnt: Type1C (Ghostscript's CFF of TeX's Computer Modern),
// and bare Type 1 as pdfTeX embeds it and as LibreOffice exports a CJK face (glyphs named by
// number, read through its own encoding). The preview's copy draws each character the page shows
// with the page's own outline, and makes none up for a character it doesn't.
TEST(ParagraphFonts, ThePreviewDrawsType1AndType1CFontsByCharacter) {
    struct Case {
        std::filesystem::path file;
        std::string_view font;
        std::u32string_view shown;
        char32_t absent;
    };
    const Case cases[] = {
        {folionix::testing::kCorpus / "fonts/type1c-crazyones.pdf", "SFRM0900",
         U"Heres to the crazy ones", U'Q'},
        {"tests/data/producers/fonts/tex-type1-title.pdf", "CMR10", U"The survey", U'Z'},
        {"tests/data/producers/fonts/office-chinese.pdf", "NotoSerifCJKjp",
         U"\u53BB\u5E74\u79CB\u5929", U'\u6F22'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        if (!std::filesystem::exists(c.file))
            GTEST_SKIP() << "the corpus is not here";
        Engine engine = testing::fixed_clock_engine();
        const auto id = engine.open_bytes("fonts.pdf", std::nullopt, testing::read_file(c.file));
        ASSERT_TRUE(id);
        const std::vector<edit::DocumentFont> fonts = page_font_programs(*engine.find(*id), 0);
        const auto font = std::ranges::find_if(
            fonts, [&](const edit::DocumentFont& f) { return f.name.contains(c.font); });
        ASSERT_NE(font, fonts.end());
        for (const char32_t ch : c.shown) {
            if (ch != U' ') {
                EXPECT_TRUE(fonts::glyph_outline(font->program, ch)) << std::uint32_t(ch);
            }
        }
        EXPECT_FALSE(fonts::glyph_outline(font->program, c.absent));
    }
}

// pdfTeX's bitmap fonts carry no program a rasteriser could take, so the preview draws the
// paragraph's characters in an installed face: they must be the page's letters (the T1 codes
// read by name once showed dingbats and unknown glyphs), and no program of the page may stand
// in for the bitmap font.
TEST(ParagraphFonts, ThePreviewOfABitmapFontParagraphDrawsThePagesLetters) {
    Engine engine = testing::fixed_clock_engine();
    const OpenDocument* doc = opened(engine, "tex-type3-bitmap.pdf");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(page_font_programs(*doc, 0).empty());
    const auto read = paragraph_source(*doc, 0, 0);
    ASSERT_TRUE(read) << read.error();
    std::string first_line;
    for (const std::size_t index : read->block.lines.front()) {
        ASSERT_LT(index, read->runs.size());
        const std::string& text = read->runs[index].text;
        first_line += text;
        for (std::size_t pos = 0; pos < text.size();) {
            const base::Utf8Step step = base::next_utf8(text, pos);
            pos += step.length;
            const char32_t c = step.code_point;
            const bool latin = c < 0x250 && c != U'?' && c != 0xFFFD && (c >= U' ' || c == U'\t');
            // A ligature the font draws as one glyph reads as its letters.
            const bool ligature = c >= 0xFB00 && c <= 0xFB06;
            EXPECT_TRUE(latin || ligature)
                << "U+" << std::hex << std::uint32_t(c) << " in " << text;
        }
    }
    // As MuPDF reads the line.
    EXPECT_NE(first_line.find("V\u00E1clav Havel wrote plays, essays and letters. His"),
              std::string::npos)
        << first_line;
}

// Ghostscript's office export keeps a symbolic TrueType subset with no ToUnicode map and glyph
// ids of its own: the preview's copy must draw each character of the page with the glyph the
// page draws for it, which is the installed face's glyph for that character.
TEST(ParagraphFonts, ThePreviewDrawsAnOfficeSubsetByItsOwnLetters) {
    std::ifstream installed_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                 std::ios::binary);
    if (!installed_file)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const std::vector<std::uint8_t> installed{std::istreambuf_iterator<char>(installed_file), {}};
    for (const char* name : {"office-no-tounicode.pdf", "office-word-spacing.pdf"}) {
        SCOPED_TRACE(name);
        Engine engine = testing::fixed_clock_engine();
        const OpenDocument* doc = opened(engine, name);
        ASSERT_TRUE(doc);
        const std::vector<edit::DocumentFont> fonts = page_font_programs(*doc, 0);
        ASSERT_EQ(fonts.size(), 1u);
        for (const char32_t c : std::u32string_view(U"Quarterlyprofitabilitysteadilyupward,.M")) {
            const auto drawn = fonts::glyph_outline(fonts.front().program, c);
            const auto own = fonts::glyph_outline(installed, c);
            ASSERT_TRUE(drawn) << std::uint32_t(c);
            ASSERT_TRUE(own);
            EXPECT_TRUE(drawn->contours == own->contours) << std::uint32_t(c);
            EXPECT_EQ(drawn->advance, own->advance) << std::uint32_t(c);
        }
        EXPECT_FALSE(fonts::glyph_outline(fonts.front().program, U'j'));  // not on the page
    }
}

}  // namespace
}  // namespace folionix::engine
