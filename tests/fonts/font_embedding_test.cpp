/*
 * Embeds font programs into new documents and reads them back the way a viewer would find them.
 * The embedding functions store the program in the document and put a font under a free name in
 * the resources; load_document_font then turns that entry into a PdfFont, whose codes, text and
 * widths are compared with the program's own. The subset is compared with the whole face embedded
 * in a second document. Refused input must leave the resources as they were. Tests that need a
 * corpus program or a built-in face are skipped without one.
 */
#include "fonts/font_embedding.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "corpus_programs.hpp"
#include "fonts/builtin_fonts.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::fonts {
namespace {

TEST(EmbedFontForText, AddsAnIdentityFontThatEncodesAndMeasuresText) {
    const auto programs = corpus_programs();
    if (programs.empty()) GTEST_SKIP() << "no corpus programs";
    const cos::Bytes& program = programs.front();
    cos::Document doc = cos::Document::new_document();
    // The entry is a plain number and no font: that the key exists is enough to make the next free
    // name FXF2.
    cos::Dictionary resources{{"FXF1", cos::Object(1)}};

    const auto name = embed_font_for_text(doc, resources, program, "My Face");
    ASSERT_TRUE(name) << name.error().to_string();
    EXPECT_EQ(*name, "FXF2");  // FXF1 was taken
    const auto font = load_document_font(doc, *resources.get(*name));
    ASSERT_TRUE(font);
    // The space of the family name is dropped, as this becomes the font's PDF name.
    EXPECT_EQ(font->name, "MyFace");
    EXPECT_EQ(embedded_font_program(doc, *doc.resolve_dict(*resources.get(*name))), program);

    // Every character the ToUnicode map gives encodes back to its code, and measures as the
    // program does.
    std::size_t checked = 0;
    // A round trip from text to bytes to one code and back to the same text. It runs over the
    // overrides, where the embedded font keeps the text of its codes.
    for (const CodeOverride& o : font->unicode.overrides) {
        const auto bytes = font->encode_text(o.text);
        ASSERT_TRUE(bytes) << o.text;
        const auto codes = font->split_codes(*bytes);
        ASSERT_EQ(codes.size(), 1u);
        EXPECT_EQ(font->code_text(codes[0].code), o.text);
        // Line breaks have codes but no glyph to measure, so their widths aren't compared.
        if (o.text != "\n" && o.text != "\r") {
            // Measured at size 1, the program's width is in the same unit as glyph_width.
            const auto width = font_covers_text(program, o.text, 1.0);
            ASSERT_TRUE(width);
            EXPECT_NEAR(font->glyph_width(codes[0].code), *width, 1e-9);
        }
        ++checked;
    }
    // Without this, a font with no overrides would pass the loop unchecked.
    EXPECT_GT(checked, 0u);

    // A second font for the same program reuses the stored program.
    const auto again = embed_font_for_text(doc, resources, program, "My Face");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, "FXF3");
    // Follows the chain from the Type0 font through its first descendant and the descriptor to the
    // stored program. It returns the reference and not the bytes, so two equal copies of the
    // program would count as different.
    const auto file_of = [&](const std::string& resource) {
        const auto type0 = doc.resolve_dict(*resources.get(resource));
        const auto cid = doc.resolve_dict(type0->get("DescendantFonts")->as_array()->front());
        return doc.resolve_dict(*cid->get("FontDescriptor"))->get_reference("FontFile2");
    };
    // Checked first, because two missing references would compare equal below.
    ASSERT_TRUE(file_of(*name));
    EXPECT_EQ(file_of(*name), file_of(*again));
}

// The subset's codes, text and widths are those of the whole face for the text's letters; other
// letters it neither encodes nor draws. (That its glyphs keep their ids is drawn in
// subset_render_test.)
TEST(EmbedFontForText, ASubsetDrawsTheTextAsTheWholeFaceDoesAndNothingElse) {
    // The face must also draw "x", a letter the subset's text lacks. When the subset then refuses
    // "x", that comes from the subsetting and not from the face.
    const auto face = std::ranges::find_if(BUILTIN_FONTS, [](const BuiltinFont& f) {
        return check_font_program(f.data) && font_covers_text(f.data, "Zebra quiz x", 1.0);
    });
    if (face == BUILTIN_FONTS.end()) GTEST_SKIP() << "no face built in draws the text";
    const std::string text = "Zebra quiz";
    // The whole face goes into a document of its own, as the reference for the subset's codes and
    // widths.
    cos::Document whole_doc = cos::Document::new_document();
    cos::Dictionary whole_resources;
    const auto whole_name = embed_font_for_text(whole_doc, whole_resources, face->data, "Face");
    ASSERT_TRUE(whole_name);
    const auto whole = load_document_font(whole_doc, *whole_resources.get(*whole_name));
    ASSERT_TRUE(whole);

    cos::Document doc = cos::Document::new_document();
    cos::Dictionary resources;
    const auto name = embed_font_subset_for_text(doc, resources, face->data, "Face", text);
    ASSERT_TRUE(name) << name.error().to_string();
    const auto font = load_document_font(doc, *resources.get(*name));
    ASSERT_TRUE(font);
    // A subset's name starts with six capitals and a plus sign; regex_match needs the entire name
    // to fit.
    EXPECT_TRUE(std::regex_match(font->name, std::regex("[A-Z]{6}\\+Face"))) << font->name;
    const auto program = embedded_font_program(doc, *doc.resolve_dict(*resources.get(*name)));
    ASSERT_TRUE(program);
    // The ten characters of the text need few glyphs, so a program of a quarter of the face's size
    // or more would mean that unused outlines were kept.
    EXPECT_LT(program->size(), face->data.size() / 4);

    const auto codes = font->encode_text(text);
    ASSERT_TRUE(codes) << codes.error().to_string();
    // The bytes must be identical, so a string encoded for the whole face also reads correctly in
    // the subset.
    EXPECT_EQ(*codes, whole->encode_text(text).value());
    for (const auto& code : font->split_codes(*codes)) {
        const std::string c = font->code_text(code.code).value_or("");
        EXPECT_EQ(c, whole->code_text(code.code));
        EXPECT_NEAR(font->glyph_width(code.code), whole->glyph_width(code.code), 1e-9) << c;
    }
    // Asked of the stored program itself, and then "x" of the PdfFont too: neither the glyph
    // lookup nor the encoding may offer a letter that was cut out.
    EXPECT_TRUE(font_covers_text(*program, text, 1.0));
    EXPECT_FALSE(font_covers_text(*program, "x", 1.0));
    EXPECT_FALSE(font->encode_text("x"));
}

TEST(EmbedFontForText, RefusesUnusableProgramsAndNames) {
    cos::Document doc = cos::Document::new_document();
    cos::Dictionary resources;
    EXPECT_FALSE(embed_font_for_text(doc, resources, cos::Bytes{}, "Face"));
    const auto programs = corpus_programs();
    if (!programs.empty()) {
        // The program is a good one here, so the blank name is the sole reason for the refusal.
        const auto bad = embed_font_for_text(doc, resources, programs.front(), "  ");
        ASSERT_FALSE(bad);
        EXPECT_EQ(bad.error().to_string(), "the font family name is invalid");
    }
    // Both refusals must come before anything is added to the resources.
    EXPECT_TRUE(resources.empty());
}

}  // namespace
}  // namespace folionix::fonts
