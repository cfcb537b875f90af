/*
 * Checks the vertical metrics read from a font file and the offset that puts a font on the same
 * line as a reference font. The metrics tests edit single table values in a copy of a fixture and
 * see whether the hhea, typographic or win values are used. The placement tests build on the same
 * numbers and also check which names are exempt from the shift.
 */
#include "ui_services/interface_font.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "sfnt_bytes.hpp"

namespace folionix::ui::theme {
namespace {

std::vector<std::uint8_t> font(const char* name) {
    std::ifstream in(std::string("tests/data/fonts/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(InterfaceFont, OffsetCentresANewFontOnTheReferenceLine) {
    const auto reference = font("latin-a.ttf");  // hhea 1901 / -483 / 0 at 2048 units
    const auto tamil = font("tamil-ka.ttf");     // hhea 870 / -370 / 0 at 1000 units
    const auto placed = interface_font_placement("system-tamil-fallback", tamil, reference, false);
    // Ascent plus descent is 500/1000 = 0.5 em for the Tamil font and 1418/2048, about 0.692 em,
    // for the reference. Half the difference with its sign turned gives about +0.096.
    EXPECT_NEAR(placed.offset_factor, -0.5 * (0.5 - 1418.0 / 2048), 1e-6);
    EXPECT_TRUE(placed.flag);
    EXPECT_EQ(interface_font_placement("same", reference, reference, false).offset_factor, 0.0f);
}

TEST(InterfaceFont, BuiltInFamiliesAndUnreadableFontsAreNotShifted) {
    const auto reference = font("latin-a.ttf"), tamil = font("tamil-ka.ttf");
    const std::vector<std::uint8_t> junk = {1, 2, 3};
    // The caller's flag counts only for "JetBrainsMono"; the other names get true although false
    // is passed. The junk bytes have no metrics, so "broken" stays at zero without having a
    // built-in name.
    const struct {
        const char* name;
        std::span<const std::uint8_t> bytes;
        bool caller_flag, flag;
    } cases[] = {
        {"Inter", tamil, false, true},          {"Inter-SemiBold", tamil, false, true},
        {"JetBrainsMono", tamil, false, false}, {"JetBrainsMono", tamil, true, true},
        {"broken", junk, false, true},
    };
    for (const auto& c : cases) {
        const auto placed = interface_font_placement(c.name, c.bytes, reference, c.caller_flag);
        EXPECT_EQ(placed.offset_factor, 0.0f) << c.name;
        EXPECT_EQ(placed.flag, c.flag) << c.name;
    }
}

// latin-a.ttf at 2048 units: hhea 1901 / -483 / 0, OS/2 typographic 1556 / -492 / 410 (not
// asked for), win 1901 / 483. Each case edits one thing and says which set of values wins.
TEST(InterfaceFont, MetricsFollowTheTablesTheFontAsksFor) {
    using testing_support::SfntBytes;
    struct Case {
        const char* what;
        void (*edit)(SfntBytes&);
        std::optional<VerticalMetrics> expected;
    };
    const double em = 2048;
    const VerticalMetrics hhea{1901 / em, -483 / em, 0};
    const VerticalMetrics typo{1556 / em, -492 / em, 410 / em};
    const Case cases[] = {
        {"as drawn", [](SfntBytes&) {}, hhea},
        {"typographic bit", [](SfntBytes& f) { f.put16("OS/2", 62, 0x40 | 0x80); }, typo},
        {"bit in a short OS/2",
         [](SfntBytes& f) {
             f.put16("OS/2", 62, 0x80);
             // The win descent fills bytes 76 and 77, so a length of 77 cuts the table one byte
             // short. The bit set above is then ignored and hhea is used.
             f.set_length("OS/2", 77);
         },
         hhea},
        {"zero hhea",
         [](SfntBytes& f) {
             f.put16("hhea", 4, 0);
             f.put16("hhea", 6, 0);
         },
         typo},
        {"zero hhea and typographic",
         [](SfntBytes& f) {
             // With hhea and typographic heights all zero, the win values take over. Their descent
             // is stored as a positive 483 and comes out negative, and the line gap of 7 still
             // comes from hhea.
             f.put16("hhea", 4, 0);
             f.put16("hhea", 6, 0);
             f.put16("hhea", 8, 7);
             f.put16("OS/2", 68, 0);
             f.put16("OS/2", 70, 0);
         },
         VerticalMetrics{1901 / em, -483 / em, 7 / em}},
        {"zero units per em", [](SfntBytes& f) { f.put16("head", 18, 0); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SfntBytes font_bytes(font("latin-a.ttf"));
        c.edit(font_bytes);
        const auto got = vertical_metrics(font_bytes.bytes());
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
        if (!got)
            continue;
        EXPECT_DOUBLE_EQ(got->ascent, c.expected->ascent) << c.what;
        EXPECT_DOUBLE_EQ(got->descent, c.expected->descent) << c.what;
        EXPECT_DOUBLE_EQ(got->line_gap, c.expected->line_gap) << c.what;
    }
}

TEST(InterfaceFont, MetricsAndOffsetOfALaterFaceOfACollection) {
    const auto collection = font("latin-then-tamil.ttc");
    const auto tamil = vertical_metrics(collection, 1);
    ASSERT_TRUE(tamil);
    EXPECT_DOUBLE_EQ(tamil->ascent, 0.87);
    EXPECT_DOUBLE_EQ(tamil->descent, -0.37);
    // A face number the collection does not have gives no metrics rather than those of another
    // face.
    EXPECT_FALSE(vertical_metrics(collection, 5));
    // The offset is the face's own, not the collection's first face's.
    const auto reference = font("latin-a.ttf");
    EXPECT_FLOAT_EQ(
        interface_font_placement("fallback", collection, reference, true, 1).offset_factor,
        interface_font_placement("fallback", font("tamil-ka.ttf"), reference, true).offset_factor);
}

}  // namespace
}  // namespace folionix::ui::theme
