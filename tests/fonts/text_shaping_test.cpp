#include "fonts/text_shaping.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "cos/byte_buffer.hpp"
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
