/*
 * Embeds a hand-written run of shaped glyphs from a corpus font, then reads the result back
 * through the document's own font loader to check that each code leads to the right glyph and
 * text. The stored subset is next reached by walking the font dictionaries down to the stream. A
 * second test feeds bad input and checks the error texts. Both skip when no corpus programs are
 * present.
 */
#include "fonts/shaped_subset.hpp"

#include <gtest/gtest.h>

#include "corpus_programs.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::fonts {
namespace {

TEST(EmbedShapedSubset, CodesFollowTheShapedGlyphs) {
    const auto programs = corpus_programs();
    if (programs.empty()) GTEST_SKIP() << "no corpus programs";
    const cos::Bytes& program = programs.front();
    // Glyph 3 comes twice on purpose: codes number positions, not distinct glyphs, so codes 1, 2,
    // 3 must give glyphs 3, 1, 3.
    const std::vector<ShapedGlyph> glyphs = {{"f", 0, 0, 3}, {"fi", 0.5, 0, 1}, {"f", 1, 0, 3}};
    cos::Document doc = cos::Document::new_document();
    cos::Dictionary resources;
    const auto name = embed_shaped_subset(doc, resources, program, "Face Name", glyphs);
    ASSERT_TRUE(name) << name.error().to_string();
    const auto font = load_document_font(doc, *resources.get(*name));
    ASSERT_TRUE(font);
    // The explicit length of 6 is needed because the codes contain zero bytes, at which a plain C
    // string would end.
    const auto codes = font->split_codes(std::string("\x00\x01\x00\x02\x00\x03", 6));
    ASSERT_EQ(codes.size(), 3u);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(codes[i].code, i + 1);
        EXPECT_EQ(font->cid_of(codes[i].code), glyphs[i].glyph);
        EXPECT_EQ(font->code_text(codes[i].code), glyphs[i].text);
    }
    // The subset keeps glyph ids but maps no characters: it is read from the stream itself.
    const auto type0 = doc.resolve_dict(*resources.get(*name));
    const auto cid = doc.resolve_dict(type0->get("DescendantFonts")->as_array()->front());
    const auto file = doc.resolve(*doc.resolve_dict(*cid->get("FontDescriptor"))->get("FontFile2"));
    const auto subset = file->as_stream()->decode_strict();
    ASSERT_TRUE(subset);
    EXPECT_LE(subset->size(), program.size());
    EXPECT_EQ(file->as_stream()->dict.get_integer("Length1"), static_cast<std::int64_t>(subset->size()));
}

TEST(EmbedShapedSubset, Refusals) {
    const auto programs = corpus_programs();
    if (programs.empty()) GTEST_SKIP() << "no corpus programs";
    cos::Document doc = cos::Document::new_document();
    cos::Dictionary resources;
    // A TrueType or OpenType program counts its glyphs in 16 bits, so 0xFFFFFF is beyond any
    // font's range.
    const std::vector<ShapedGlyph> unavailable = {{"x", 0, 0, 0xFFFFFF}};
    EXPECT_EQ(embed_shaped_subset(doc, resources, programs.front(), "Face", unavailable)
                  .error()
                  .to_string(),
              "font contains an unavailable shaped glyph");
    EXPECT_EQ(embed_shaped_subset(doc, resources, programs.front(), "+ +", {}).error().to_string(),
              "the font family name is invalid");
    // Both refusals must leave the resources as they were, with no half-made font entry.
    EXPECT_TRUE(resources.empty());
}

}  // namespace
}  // namespace folionix::fonts
