#include "fonts/font_embedding.hpp"

#include <gtest/gtest.h>

#include "corpus_programs.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::fonts {
namespace {

TEST(EmbedFontForText, AddsAnIdentityFontThatEncodesAndMeasuresText) {
    const auto programs = corpus_programs();
    if (programs.empty()) GTEST_SKIP() << "no corpus programs";
    const cos::Bytes& program = programs.front();
    cos::Document doc = cos::Document::new_document();
    cos::Dictionary resources{{"FXF1", cos::Object(1)}};

    const auto name = embed_font_for_text(doc, resources, program, "My Face");
    ASSERT_TRUE(name) << name.error().to_string();
    EXPECT_EQ(*name, "FXF2");  // FXF1 was taken
    const auto font = load_document_font(doc, *resources.get(*name));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name, "MyFace");
    EXPECT_EQ(embedded_font_program(doc, *doc.resolve_dict(*resources.get(*name))), program);

    // Every character the ToUnicode map gives encodes back to its code, and measures as the
    // program does.
    std::size_t checked = 0;
    for (const CodeOverride& o : font->unicode.overrides) {
        const auto bytes = font->encode_text(o.text);
        ASSERT_TRUE(bytes) << o.text;
        const auto codes = font->split_codes(*bytes);
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(font->code_text(codes[0].code), o.text);
        if (o.text != "\n" && o.text != "\r") {
            const auto width = font_covers_text(program, o.text, 1.0);
            ASSERT_TRUE(width);
            EXPECT_NEAR(font->glyph_width(codes[0].code), *width, 1e-9);
        }
        ++checked;
    }
    EXPECT_GT(checked, 0u);

    // A second font for the same program reuses the stored program.
    const auto again = embed_font_for_text(doc, resources, program, "My Face");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, "FXF3");
    const auto file_of = [&](const std::string& resource) {
        const auto type0 = doc.resolve_dict(*resources.get(resource));
        const auto cid = doc.resolve_dict(type0->get("DescendantFonts")->as_array()->front());
        return doc.resolve_dict(*cid->get("FontDescriptor"))->get_reference("FontFile2");
    };
    ASSERT_TRUE(file_of(*name));
    EXPECT_EQ(file_of(*name), file_of(*again));
}

TEST(EmbedFontForText, RefusesUnusableProgramsAndNames) {
    cos::Document doc = cos::Document::new_document();
    cos::Dictionary resources;
    EXPECT_FALSE(embed_font_for_text(doc, resources, cos::Bytes{}, "Face"));
    const auto programs = corpus_programs();
    if (!programs.empty()) {
        const auto bad = embed_font_for_text(doc, resources, programs.front(), "  ");
        ASSERT_FALSE(bad);
        EXPECT_EQ(bad.error().to_string(), "the font family name is invalid");
    }
    EXPECT_TRUE(resources.empty());
}

}  // namespace
}  // namespace folionix::fonts
