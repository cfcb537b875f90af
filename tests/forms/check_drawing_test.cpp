/*
 * Compares the content-stream operators generated for check boxes and radio buttons with exact
 * strings. One test covers the background and border together with the inset they leave for the
 * content, one the geometry of each symbol, and one the choice of symbol from the MK caption.
 * Since the text is compared literally, a change in number formatting or operator order fails here
 * even if the drawing looks the same.
 */
#include <gtest/gtest.h>

#include "cos/text_string.hpp"
#include "form_fixture.hpp"
#include "forms/appearance/check_drawing.hpp"

namespace folionix::forms {
namespace {

using namespace testing;

// The document is new and empty, so the widget's entries have to be direct objects; a reference
// would have nothing to point to.
BackgroundBorder draw(cos::Dictionary widget, double bw = 20, double bh = 20) {
    const cos::Document doc = cos::Document::new_document();
    return background_and_border(doc, widget, bw, bh);
}

TEST(BackgroundAndBorder, Table) {
    struct Case {
        cos::Dictionary widget;
        std::string operators;
        double inset;
    };
    const cos::Dictionary black_border{{"BC", cos::Array{0}}};
    // The number of colour components picks the operator: one gives g or G, three give rg or RG,
    // and two draw nothing. A stroke is centred on its path, so a border of width 1 in a 20 by 20
    // box runs along 0.5 0.5 19 19. The inset equals the border width, but doubles for the
    // bevelled style, where width 2 gives 4. A width of zero or less, or a missing BC, leaves no
    // border and no inset.
    const Case cases[] = {
        {{}, "", 0},
        {{{"MK", cos::Dictionary{{"BG", cos::Array{1}}}}}, "1 g\n0 0 20 20 re f\n", 0},
        {{{"MK", cos::Dictionary{{"BG", cos::Array{0, 0, 1}}}}}, "0 0 1 rg\n0 0 20 20 re f\n", 0},
        {{{"MK", cos::Dictionary{{"BG", cos::Array{0, 1}}}}}, "", 0},
        {{{"MK", black_border}}, "0 G\n1 w\n0.5 0.5 19 19 re S\n[] 0 d\n", 1},
        {{{"MK", black_border}, {"BS", cos::Dictionary{{"W", 0}}}}, "", 0},
        {{{"MK", black_border}, {"BS", cos::Dictionary{{"W", -2}}}}, "", 0},
        {{{"MK", cos::Dictionary{{"BG", cos::Array{1}}}}, {"BS", cos::Dictionary{{"W", 5}}}},
         "1 g\n0 0 20 20 re f\n",
         0},
        {{{"MK", black_border}, {"BS", cos::Dictionary{{"S", name("D")}, {"D", cos::Array{5, 2}}}}},
         "0 G\n1 w\n[3] 0 d\n0.5 0.5 19 19 re S\n[] 0 d\n",
         1},
        {{{"MK", black_border}, {"BS", cos::Dictionary{{"S", name("Dashed")}}}},
         "0 G\n1 w\n0.5 0.5 19 19 re S\n[] 0 d\n",
         1},
        {{{"MK", black_border}, {"BS", cos::Dictionary{{"W", 2}, {"S", name("U")}}}},
         "0 G\n2 w\n0 1 m 20 1 l S\n",
         2},
        {{{"MK", cos::Dictionary{{"BC", cos::Array{0, 0, 1}}}},
          {"BS", cos::Dictionary{{"W", 2}, {"S", name("B")}}}},
         "0 0 1 RG\n2 w\n1 1 18 18 re S\n[] 0 d\n"
         "1 g\n2 2 m 2 18 l 18 18 l 16 16 l 4 16 l 4 4 l f\n"
         "0.5 g\n18 18 m 18 2 l 2 2 l 4 4 l 16 4 l 16 16 l f\n",
         4},
    };
    for (const Case& c : cases) {
        const BackgroundBorder result = draw(c.widget);
        EXPECT_EQ(result.operators, c.operators);
        EXPECT_EQ(result.inset, c.inset) << c.operators;
    }
    // No W is given, so the width is 1: the shaded edges start at 1 1 and 19 19, and the inset is
    // twice the width, 2.
    const BackgroundBorder inset =
        draw({{"MK", black_border}, {"BS", cos::Dictionary{{"S", name("I")}}}});
    EXPECT_NE(inset.operators.find("0.5 g\n1 1 m"), std::string::npos);
    EXPECT_NE(inset.operators.find("0.75 g\n19 19 m"), std::string::npos);
    EXPECT_EQ(inset.inset, 2);
}

TEST(CheckSymbols, GeometryOfEachStyle) {
    // Sizes scale with the shorter side m and are placed around the centre. For 20 by 10, m is 10,
    // so the line width is m / 10 = 1 and the first point lies at 10 - 0.28 * 10 = 7.2.
    EXPECT_EQ(check_symbol(CheckStyle::Check, 20, 10),
              "0 G\n1 w 1 J 1 j\n7.2 5 m 9.2 2.8 l 13 7.5 l S\n");
    EXPECT_TRUE(check_symbol(CheckStyle::Check, 40, 40).starts_with("0 G\n4 w 1 J 1 j\n"));
    EXPECT_TRUE(check_symbol(CheckStyle::Circle, 20, 20).starts_with("0 g\n15 10 m 15 12.76"));
    EXPECT_TRUE(check_symbol(CheckStyle::Circle, 20, 20).ends_with(" 15 10 c f\n"));
    EXPECT_EQ(check_symbol(CheckStyle::Cross, 20, 20),
              "0 G\n2 w 1 J\n5 5 m 15 15 l S\n5 15 m 15 5 l S\n");
    EXPECT_EQ(check_symbol(CheckStyle::Diamond, 20, 20),
              "0 g\n10 16 m 16 10 l 10 4 l 4 10 l h f\n");
    // The side is 0.44 * 20 = 8.8, and (20 - 8.8) / 2 = 5.6 centres it.
    EXPECT_EQ(check_symbol(CheckStyle::Square, 20, 20), "0 g\n5.6 5.6 8.8 8.8 re f\n");
    // The star starts straight above the centre at 0.32 m, then 126 degrees at 0.12224 m.
    const std::string star = check_symbol(CheckStyle::Star, 100, 100);
    EXPECT_TRUE(star.starts_with("0 g\n50 82 m 42.815 59.889 l ")) << star;
    EXPECT_TRUE(star.ends_with(" l h f\n")) << star;
    EXPECT_EQ(filled_polygon({{1, 2}, {3.5, 4}}), "0 g\n1 2 m 3.5 4 l h f\n");
}

TEST(CheckStyles, ReadFromMkCaption) {
    const cos::Document doc = cos::Document::new_document();
    // The kind matters only as a fallback: a check box falls back to Check and a radio button to
    // Circle. The first six rows expect a style other than their kind's fallback, so they pass
    // only if the caption was really read.
    const auto style = [&](cos::Object ca, FieldKind kind) {
        return widget_mk(doc, cos::Dictionary{{"MK", cos::Dictionary{{"CA", ca}}}}, kind);
    };
    EXPECT_EQ(style(str("l"), FieldKind::CheckBox), CheckStyle::Circle);
    EXPECT_EQ(style(str("4"), FieldKind::Radio), CheckStyle::Check);
    EXPECT_EQ(style(str("8"), FieldKind::CheckBox), CheckStyle::Cross);
    EXPECT_EQ(style(str("u"), FieldKind::CheckBox), CheckStyle::Diamond);
    EXPECT_EQ(style(str("n"), FieldKind::CheckBox), CheckStyle::Square);
    EXPECT_EQ(style(str("H"), FieldKind::CheckBox), CheckStyle::Star);
    EXPECT_EQ(style(cos::text_string("\xC3\xA9"), FieldKind::Radio), CheckStyle::Circle);
    // The same H as UTF-16 with a byte order mark. The explicit length of 4 is needed because the
    // text contains a zero byte, where a plain C string would end.
    EXPECT_EQ(style(cos::Object::string(std::string("\xFE\xFF\x00H", 4)), FieldKind::Radio),
              CheckStyle::Star);
    EXPECT_EQ(style(str("ll"), FieldKind::Radio), CheckStyle::Circle);
    EXPECT_EQ(style(str(""), FieldKind::CheckBox), CheckStyle::Check);
    EXPECT_EQ(style(cos::Object(4), FieldKind::CheckBox), CheckStyle::Check);
    EXPECT_EQ(widget_mk(doc, cos::Dictionary{}, FieldKind::Radio), CheckStyle::Circle);
}

}  // namespace
}  // namespace folionix::forms
