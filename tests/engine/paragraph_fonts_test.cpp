// Opening paragraphs set in other producers' fonts: a paragraph with glyphs whose font says no
// character for them is refused with a reason, and the preview gets the page's composite fonts
// with a character map.
#include <gtest/gtest.h>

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
        if (c != 0)
            EXPECT_TRUE(fonts::glyph_outline(fonts.front().program, c)) << std::uint32_t(c);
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
        if (c != 0)
            EXPECT_TRUE(fonts::glyph_outline(fonts.front().program, c)) << std::uint32_t(c);
    }
    EXPECT_FALSE(fonts::glyph_outline(fonts.front().program, U'\u6F22'));  // not on the page
}

}  // namespace
}  // namespace folionix::engine
