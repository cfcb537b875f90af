/*
 * Checks the helpers that turn form dictionary entries into content stream pieces: font and fill
 * colour, number text, colour operators, rotation and list box metrics. Each test feeds small
 * dictionaries or strings straight to one helper and compares the result, so no page or field tree
 * is needed. The cases lean on damaged input, because the helpers answer it with a default or an
 * empty optional, not an error. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "form_fixture.hpp"
#include "forms/appearance/default_appearance.hpp"
#include "forms/appearance/helpers.hpp"

namespace folionix::forms {
namespace {

using namespace testing;

// Whatever a string leaves out falls back to Helv, "0 g" and size 0. Sizes are clamped to 0
// through 300, so 400 gives 300 and -3 gives 0, and "inf" counts as 0. With two fill colours the
// later one wins. An operator without its operands changes nothing, as "g" and "12 Tf" show, and
// the stroke operator RG is ignored.
TEST(ParseDa, Table) {
    struct Case {
        const char* da;
        DefaultAppearance expected;
    };
    const Case cases[] = {
        {"", {"Helv", "0 g", 0}},
        {"1 0 0 RG 2 w", {"Helv", "0 g", 0}},
        {"//ZaDb 12 Tf", {"ZaDb", "0 g", 12}},
        {"/Helv 400 Tf", {"Helv", "0 g", 300}},
        {"/Cour -3 Tf", {"Cour", "0 g", 0}},
        {"/Cour x Tf", {"Cour", "0 g", 0}},
        {"/Cour inf Tf", {"Cour", "0 g", 0}},
        {"/Helv 0 Tf", {"Helv", "0 g", 0}},
        {"0.50 g 1 0 0 rg /TiRo 9 Tf", {"TiRo", "1 0 0 rg", 9}},
        {"g /F1 10 Tf", {"F1", "0 g", 10}},
        {"0.50\tg", {"Helv", "0.50 g", 0}},
        {"0 0 0 1 k", {"Helv", "0 0 0 1 k", 0}},
        {"12 Tf", {"Helv", "0 g", 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_da(c.da), c.expected) << c.da;
    }
}

// Numbers get at most three decimals, without trailing zeros. A value that rounds to zero loses
// its sign, so -0.0001 is "0" while -0.0006 is "-0.001". 0.0625 is exact in binary and a true tie,
// which goes to the even digit: 0.062.
TEST(FormatNumber, ContentNumbers) {
    EXPECT_EQ(format_number(0.0004), "0");
    EXPECT_EQ(format_number(-0.0001), "0");
    EXPECT_EQ(format_number(100), "100");
    EXPECT_EQ(format_number(0.1 + 0.2), "0.3");
    EXPECT_EQ(format_number(-0.0006), "-0.001");
    EXPECT_EQ(format_number(1.23456), "1.235");
    EXPECT_EQ(format_number(0.0625), "0.062");
    // Large values are written out in full, since PDF content has no exponent notation.
    EXPECT_EQ(format_number(1e20), "100000000000000000000");
    // Content readers can't read NaN or an endless digit run.
    EXPECT_EQ(format_number(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(format_number(std::numeric_limits<double>::infinity()), "0");
}

TEST(ColourOperators, FromMkAndStroke) {
    const cos::Document doc = cos::Document::new_document();
    // The number of components picks the operator: one gives g, three rg, four k. Zero or two
    // components give no colour.
    const cos::Dictionary mk{{"BC", cos::Array{0.0, 0.5, 1}}, {"BG", cos::Array{0.25}},
                             {"X", cos::Array{0, 0, 0, 1}},   {"E", cos::Array{}},
                             {"T", cos::Array{0, 1}},         {"S", cos::Array{str("a"), 1, 0, 0}}};
    EXPECT_EQ(mk_colour_operator(doc, &mk, "BC"), "0 0.5 1 rg");
    EXPECT_EQ(mk_colour_operator(doc, &mk, "BG"), "0.25 g");
    EXPECT_EQ(mk_colour_operator(doc, &mk, "X"), "0 0 0 1 k");
    EXPECT_EQ(mk_colour_operator(doc, &mk, "E"), std::nullopt);
    EXPECT_EQ(mk_colour_operator(doc, &mk, "T"), std::nullopt);
    // The string is dropped before counting, so four entries leave three numbers and the result is
    // rg, not k.
    EXPECT_EQ(mk_colour_operator(doc, &mk, "S"), "1 0 0 rg");
    EXPECT_EQ(mk_colour_operator(doc, nullptr, "BC"), std::nullopt);

    EXPECT_EQ(stroke_colour_operator("0.5 g"), "0.5 G");
    EXPECT_EQ(stroke_colour_operator("1 0 0 rg"), "1 0 0 RG");
    EXPECT_EQ(stroke_colour_operator("0 0 0 1 k"), "0 0 0 1 K");
    // Anything that is not a complete g, rg or k colour falls back to black stroke.
    EXPECT_EQ(stroke_colour_operator("g"), "0 G");
    EXPECT_EQ(stroke_colour_operator(""), "0 G");
    EXPECT_EQ(stroke_colour_operator("1 sc"), "0 G");
}

TEST(WidgetRotation, ReducesToQuarterTurns) {
    const cos::Document doc = cos::Document::new_document();
    // 450 wraps to 90 and -90 to 270, and 89.6 is rounded first. 2000000 leaves 200 after whole
    // turns, which is no quarter turn, so it gives 0.
    const std::pair<cos::Object, std::int64_t> cases[] = {
        {45, 0},      {-90, 270},   {450, 90},  {89.6, 90},
        {2000000, 0}, {180.0, 180}, {1e300, 0}, {str("90"), 0},
    };
    for (const auto& [r, expected] : cases) {
        const cos::Dictionary widget{{"MK", cos::Dictionary{{"R", r}}}};
        EXPECT_EQ(widget_rotation(doc, widget), expected);
    }
    EXPECT_EQ(widget_rotation(doc, cos::Dictionary{}), 0);
}

TEST(ListBoxMetrics, TopIndexFontAndInset) {
    const cos::Document doc = cos::Document::new_document();
    const ListLayout plain = list_box_metrics(doc, "/Helv 0 Tf 0 g", nullptr, cos::Dictionary{});
    EXPECT_EQ(plain.top_index, 0u);
    // Size 0 asks for automatic sizing, which is 12 here, and the row height is 12 * 1.15 = 13.8.
    EXPECT_EQ(plain.font_size, 12);
    EXPECT_DOUBLE_EQ(plain.row_height, 13.8);
    EXPECT_EQ(plain.inset, 2);

    const cos::Dictionary field{{"TI", 3}};
    const cos::Dictionary bordered{{"DA", str("/Helv 10 Tf 0 g")},
                                   {"MK", cos::Dictionary{{"BC", cos::Array{0}}}},
                                   {"BS", cos::Dictionary{{"W", 2}, {"S", name("B")}}}};
    // The widget's own DA beats the string passed in, so the size is 10. The coloured border of
    // width 2 in style B widens the inset from 2 to 6.
    const ListLayout layout = list_box_metrics(doc, "/Helv 0 Tf 0 g", &field, bordered);
    EXPECT_EQ(layout.top_index, 3u);
    EXPECT_EQ(layout.font_size, 10);
    EXPECT_EQ(layout.inset, 6);

    // A border width without a border colour draws nothing.
    const cos::Dictionary no_colour{{"TI", 2.0}, {"BS", cos::Dictionary{{"W", 5}}}};
    const ListLayout uncoloured = list_box_metrics(doc, "", &field, no_colour);
    EXPECT_EQ(uncoloured.top_index, 2u);
    EXPECT_EQ(uncoloured.inset, 2);
}

}  // namespace
}  // namespace folionix::forms
