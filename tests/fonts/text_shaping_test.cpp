#include "fonts/text_shaping.hpp"

#include <gtest/gtest.h>
#include <hb-subset.h>

#include <algorithm>

#include "cos/byte_buffer.hpp"
#include "support/corpus.hpp"
#include "fonts/builtin_fonts.hpp"

namespace folionix::fonts {
namespace {

std::span<const std::uint8_t> face_for(std::string_view tag) {
    for (const BuiltinFont& font : BUILTIN_FONTS) {
        if (std::ranges::find(font.scripts, tag) != font.scripts.end()) return font.data;
    }
    return {};
}

TEST(ShapeTextRow, RefusesRowsThatAreNotOneBoundedLine) {
    const cos::Bytes none;
    for (const std::string& text : {std::string("a\nb"), std::string("a\rb"),
                                    std::string(kMaxShapedRowBytes + 1, 'a')}) {
        const auto row = shape_text_row(none, text);
        ASSERT_FALSE(row);
        EXPECT_EQ(row.error().to_string(), "shape one bounded text row at a time");
    }
    const auto empty = shape_text_row(none, "");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->glyphs.empty());
    EXPECT_EQ(empty->advance, 0.0);
    EXPECT_FALSE(shape_text_row(cos::Bytes(12, 0), "a"));
}

TEST(ShapeTextRow, ArabicComesOutInVisualOrderWithJoiningForms) {
    const auto arabic = face_for("Arab");
    if (arabic.empty()) GTEST_SKIP() << "no Arabic face built in";
    // "salam" with a Latin word before it: the Latin glyphs lead, the Arabic run is reversed.
    const auto row = shape_text_row(arabic, "ab \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85");
    ASSERT_TRUE(row);
    ASSERT_GE(row->glyphs.size(), 6u);
    EXPECT_EQ(row->glyphs[0].text, "a");
    EXPECT_EQ(row->glyphs.back().text, "\xD8\xB3");  // seen last: the first letter of the run
    for (std::size_t i = 1; i < row->glyphs.size(); ++i) {
        EXPECT_GE(row->glyphs[i].x, row->glyphs[i - 1].x - 1e-9);
    }
    EXPECT_GT(row->advance, row->glyphs.back().x);
    // Joining: the isolated seen and the initial seen are different glyphs.
    const auto alone = shape_text_row(arabic, "\xD8\xB3");
    ASSERT_TRUE(alone);
    EXPECT_NE(alone->glyphs.front().glyph, row->glyphs.back().glyph);
}

// A system face from the font packages the build installs; empty when absent.
cos::Bytes system_face(std::string_view file) {
    const std::string path = std::string("/usr/share/fonts/truetype/noto/") + std::string(file);
    return folionix::testing::read_file_bytes(path);
}

// The same face without its GSUB table, as a document's subset often is.
cos::Bytes without_substitutions(const cos::Bytes& program) {
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(program.data()),
                                     static_cast<unsigned>(program.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    hb_set_add_range(hb_subset_input_unicode_set(input), 0, 0x10FFFF);
    hb_set_add(hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG),
               HB_TAG('G', 'S', 'U', 'B'));
    hb_face_t* subset = hb_subset_or_fail(face, input);
    cos::Bytes out;
    if (subset) {
        hb_blob_t* data = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char* bytes = hb_blob_get_data(data, &length);
        out.assign(bytes, bytes + length);
        hb_blob_destroy(data);
        hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

TEST(ShapeTextRow, RefusesFontsThatCannotFormContextualText) {
    const cos::Bytes arabic = system_face("NotoSansArabic-Regular.ttf");
    const cos::Bytes hebrew = system_face("NotoSansHebrew-Regular.ttf");
    if (arabic.empty() || hebrew.empty()) GTEST_SKIP() << "Noto faces not installed";
    const std::string salam = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";

    const cos::Bytes subset = without_substitutions(arabic);
    ASSERT_FALSE(subset.empty());
    EXPECT_EQ(shape_text_row(subset, salam).error().to_string(),
              "the source subset has no contextual substitution tables; select its full font");
    // Latin text needs no contextual forms, so the same subset still sets it.
    EXPECT_TRUE(shape_text_row(subset, "plain"));

    // A full font (it has GSUB) without the Arabic letters.
    EXPECT_EQ(shape_text_row(hebrew, salam).error().to_string(),
              "the full font lacks a required contextual glyph; choose the complete source face");
    EXPECT_TRUE(shape_text_row(arabic, salam));
}

TEST(ShapeFallbackText, ClustersInVisualOrder) {
    if (BUILTIN_FONTS.empty()) {
        EXPECT_EQ(shape_fallback_text("x", FallbackScript::Hebrew, true).error(),
                  FallbackFailure::NotBuiltIn);
        GTEST_SKIP() << "no faces built in";
    }
    // Hebrew shalom: right to left, so the last letter's cluster comes first.
    const auto clusters =
        shape_fallback_text("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", FallbackScript::Hebrew, true);
    ASSERT_TRUE(clusters);
    ASSERT_EQ(clusters->size(), 4u);
    EXPECT_EQ(clusters->front().text, "\xD7\x9D");
    EXPECT_EQ(clusters->back().text, "\xD7\xA9");
    for (const FallbackCluster& c : *clusters) {
        EXPECT_GT(c.advance, 0.0);
        EXPECT_EQ(c.script, FallbackScript::Hebrew);
    }
    // A Latin letter is not in the Hebrew face.
    EXPECT_EQ(shape_fallback_text("A", FallbackScript::Hebrew, false).error(),
              FallbackFailure::CannotShow);
}

}  // namespace
}  // namespace folionix::fonts
