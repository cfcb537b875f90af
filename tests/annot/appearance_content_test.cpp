// Appearance content of each kind of comment, as decoded text, from small dictionaries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "annot/appearance/build_appearance.hpp"
#include "appearance_support.hpp"

namespace folionix::annot {
namespace {

using testing::appearance_content;
using testing::content_text;
using testing::dict_of_text;
using testing::pdf_text;

// The dict pointer is borrowed. Some tables build it with c_str() on a temporary string, which
// lives only until the end of the full expression, so the table has to go straight into the
// expect_contents call. Kept in a variable first, those pointers would dangle.
struct ContentCase {
    const char* what;
    const char* dict;
    // An empty string is a different result from none: the stream exists but paints nothing, as
    // for a Square whose C is an empty array.
    std::optional<std::string> content;  // none: no stream
};

void expect_contents(const std::vector<ContentCase>& cases) {
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(appearance_content(c.dict), c.content);
    }
}

TEST(AppearanceFrame, CommonReadingAndNoStreamConditions) {
    // Without a border entry the stroke is 1 wide. The rectangle moves in by half of that, from 0
    // 0 10 10 to 0.5 0.5 9 9, so that the outer edge of the stroke lands on Rect.
    const std::string square_body = "1 0 0 RG\n1 w\n0.5 0.5 9 9 re\nS\n";
    // A bad CA falls back to 1, but a bad C or Rect costs the annotation its whole appearance.
    // References count as bad there: build_appearance receives just the dictionary, with no
    // document to look the object up in. Full opacity writes no graphics state here, while 0.5
    // puts /GS0 gs in front. Colours come out as RGB: gray 0.5 is repeated three times and CMYK 0
    // 0 0 1 becomes 0 0 0.
    expect_contents({
        {"square at full opacity", "<</Subtype/Square/Rect[0 0 10 10]/C[1 0 0]>>", square_body},
        {"opacity above 1 is 1", "<</Subtype/Square/Rect[0 0 10 10]/C[1 0 0]/CA 1.5>>",
         square_body},
        {"opacity given as a string counts as 1",
         "<</Subtype/Square/Rect[0 0 10 10]/C[1 0 0]/CA(x)>>", square_body},
        {"half opacity selects the state", "<</Subtype/Square/Rect[0 0 10 10]/C[1 0 0]/CA 0.5>>",
         "/GS0 gs\n" + square_body},
        {"corners in any order", "<</Subtype/Square/Rect[10 10 0 0]/C[1 0 0]>>", square_body},
        {"gray colour", "<</Subtype/Square/Rect[0 0 10 10]/C[0.5]>>",
         "0.5 0.5 0.5 RG\n1 w\n0.5 0.5 9 9 re\nS\n"},
        {"CMYK colour", "<</Subtype/Square/Rect[0 0 10 10]/C[0 0 0 1]>>",
         "0 0 0 RG\n1 w\n0.5 0.5 9 9 re\nS\n"},
        {"empty colour is none", "<</Subtype/Square/Rect[0 0 10 10]/C[]>>", ""},
        {"two-number colour", "<</Subtype/Square/Rect[0 0 10 10]/C[0 0]>>", std::nullopt},
        {"colour by reference", "<</Subtype/Square/Rect[0 0 10 10]/C 5 0 R>>", std::nullopt},
        {"five-number rect", "<</Subtype/Square/Rect[0 0 10 10 1]/C[1 0 0]>>", std::nullopt},
        {"rect holding a string", "<</Subtype/Square/Rect[0 0 (10) 10]/C[1 0 0]>>", std::nullopt},
        {"rect by reference", "<</Subtype/Square/Rect 4 0 R/C[1 0 0]>>", std::nullopt},
        {"subtype as a string", "<</Subtype(Square)/Rect[0 0 10 10]/C[1 0 0]>>", std::nullopt},
        {"popup", "<</Subtype/Popup/Rect[0 0 10 10]>>", std::nullopt},
        {"link", "<</Subtype/Link/Rect[0 0 10 10]>>", std::nullopt},
        {"widget", "<</Subtype/Widget/Rect[0 0 10 10]>>", std::nullopt},
        {"measurement without its value",
         "<</Subtype/Line/Rect[0 0 10 10]/C[1 0 0]/L[0 0 10 10]/Measure<<>>>>", std::nullopt},
        {"cloudy square", "<</Subtype/Square/Rect[0 0 10 10]/C[1 0 0]/BE<</S/C>>>>", std::nullopt},
        {"solid border effect", "<</Subtype/Square/Rect[0 0 10 10]/C[1 0 0]/BE<</S/S>>>>",
         square_body},
    });
}

TEST(AppearanceFrame, FormDictionaryAndOpacityState) {
    const auto square =
        build_appearance(dict_of_text("<</Subtype/Square/Rect[100 200 50 20]/C[1 0 0]/CA -0.2>>"));
    ASSERT_TRUE(square);
    EXPECT_EQ(pdf_text(square->dict.get("BBox")->clone()), "[50 20 100 200]");
    std::vector<std::string> keys;
    for (const auto& entry : square->dict)
        keys.push_back(entry.key);
    // The order of the keys is compared too. Matrix is absent because nothing is turned, and
    // Filter shows that the stream data is encoded, so tests read it through content_text.
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Subtype", "FormType", "BBox", "Resources",
                                              "Filter"}));
    // CA -0.2 is raised to 0 and feeds both entries, CA for strokes and ca for fills.
    EXPECT_EQ(pdf_text(*square->dict.get("Resources")),
              "<</ExtGState <</GS0 <</Type /ExtGState/CA 0/ca 0>>>>>>");

    // Highlights are multiplied into the page even at full opacity.
    const auto highlight = build_appearance(dict_of_text(
        "<</Subtype/Highlight/Rect[0 0 100 20]/C[1 1 0]/QuadPoints[0 20 100 20 0 0 100 0]>>"));
    ASSERT_TRUE(highlight);
    EXPECT_EQ(pdf_text(*highlight->dict.get("Resources")),
              "<</ExtGState <</GS0 <</Type /ExtGState/BM /Multiply/CA 1/ca 1>>>>>>");

    // Neither C nor IC is given, yet a form is still built. It needs no graphics state and no
    // font, so Resources is present but empty.
    const auto plain = build_appearance(dict_of_text("<</Subtype/Square/Rect[0 0 1 1]>>"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(pdf_text(*plain->dict.get("Resources")), "<<>>");
}

TEST(AppearanceFrame, NoNonFiniteNumberReachesTheContent) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // PDF syntax has no way to write infinity or NaN, so the bad value is a ready-made object, put
    // under key after the rest of the dictionary has been parsed.
    struct Case {
        const char* what;
        const char* dict;
        const char* key;
        cos::Object value;
    };
    // Two rows start from finite numbers that overflow on the way. The width from -1e308 to 1e308
    // is 2e308, above the double maximum of about 1.8e308. A picture 1e-320 wide in a box of 100
    // needs the scale 100 / 1e-320, about 1e322, which is infinite too.
    const std::vector<Case> cases = {
        {"infinite rect", "<</Subtype/Square/C[1 0 0]>>", "Rect", cos::Array{0.0, 0.0, inf, 1.0}},
        {"NaN rect", "<</Subtype/Square/C[1 0 0]>>", "Rect", cos::Array{0.0, nan, 1.0, 1.0}},
        {"rect wider than a double", "<</Subtype/Square/C[1 0 0]>>", "Rect",
         cos::Array{-1e308, 0.0, 1e308, 1.0}},
        {"infinite border", "<</Subtype/Square/Rect[0 0 1 1]/C[1 0 0]>>", "BS",
         cos::Dictionary{{"W", inf}}},
        {"infinite quad point", "<</Subtype/Highlight/Rect[0 0 1 1]/C[1 0 0]>>", "QuadPoints",
         cos::Array{0.0, 0.0, 1.0, 0.0, 0.0, 0.0, inf, 0.0}},
        {"infinite ink point", "<</Subtype/Ink/Rect[0 0 1 1]/C[0 0 0]>>", "InkList",
         cos::Array{cos::Array{0.0, 0.0, inf, 1.0}}},
        {"infinite outline point", "<</Subtype/Stamp/Rect[0 0 1 1]>>", "FXOutline",
         cos::Array{cos::Array{0.0, 0.0, nan, 1.0}}},
        {"picture size that overflows the scale",
         "<</Subtype/Stamp/Rect[0 0 100 100]/FXPicture 9 0 R>>", "FXPictureSize",
         cos::Array{1e-320, 1.0}},
        {"infinite callout point", "<</Subtype/FreeText/Rect[0 0 100 100]/RD[10 10 10 10]>>", "CL",
         cos::Array{0.0, 0.0, inf, 1.0}},
    };
    for (const Case& c : cases) {
        cos::Dictionary dict = dict_of_text(c.dict);
        dict.set(c.key, c.value);
        EXPECT_FALSE(build_appearance(dict)) << c.what;
    }
}

TEST(MarkupAppearance, EachKindOfMark) {
    // The corner order is top left, top right, bottom left, bottom right. An outline has to visit
    // the last two the other way round, 100 0 before 0 0, or its sides would cross.
    const std::string quad = "/QuadPoints[0 20 100 20 0 0 100 0]";
    const std::string highlight_path = "1 1 0 rg\n0 20 m 100 20 l 100 0 l 0 0 l h f\n";
    // Sizes follow the height of the quadrilateral. At height 20 the underline sits at 0.08 x 20 =
    // 1.6 and the strike-out at 0.42 x 20 = 8.4, both 0.07 x 20 = 1.4 wide; at height 100 the
    // width would be 7 and is held at 3. Redact falls back on a colour of its own, while Underline
    // without C gets no stream. Twelve numbers are one quadrilateral and a half, and are refused
    // instead of being cut to eight.
    expect_contents({
        {"highlight, two quadrilaterals",
         "<</Subtype/Highlight/Rect[0 0 100 20]/C[1 1 0]"
         "/QuadPoints[0 20 100 20 0 0 100 0 0 20 100 20 0 0 100 0]>>",
         "/GS0 gs\n" + highlight_path + highlight_path},
        {"underline at 8 percent, 1.4 wide",
         ("<</Subtype/Underline/Rect[0 0 100 20]/C[0 0 1]" + quad + ">>").c_str(),
         "0 0 1 RG\n1.4 w\n0 1.6 m 100 1.6 l S\n"},
        {"strike-out at 42 percent",
         ("<</Subtype/StrikeOut/Rect[0 0 100 20]/C[0 0 1]" + quad + ">>").c_str(),
         "0 0 1 RG\n1.4 w\n0 8.4 m 100 8.4 l S\n"},
        {"underline of a tall line is at most 3 wide",
         "<</Subtype/Underline/Rect[0 0 100 100]/C[0 0 1]/QuadPoints[0 100 10 100 0 0 10 0]>>",
         "0 0 1 RG\n3 w\n0 8 m 10 8 l S\n"},
        {"squiggly: peak, baseline, peak",
         "<</Subtype/Squiggly/Rect[0 0 3 4]/C[0 0 1]/QuadPoints[0 4 3 4 0 0 3 0]>>",
         "0 0 1 RG\n0.5 w 1 j\n0 1.5 m\n1.5 0 l\n3 1.5 l\nS\n"},
        {"squiggly of zero height and length: one segment straight up",
         "<</Subtype/Squiggly/Rect[0 0 3 4]/C[0 0 1]/QuadPoints[5 5 5 5 5 5 5 5]>>",
         "0 0 1 RG\n0.5 w 1 j\n5 6.5 m\n5 5 l\nS\n"},
        {"redaction outline in the default red",
         ("<</Subtype/Redact/Rect[0 0 100 20]" + quad + ">>").c_str(),
         "0.89 0.13 0.13 RG\n1 w\n0 20 m 100 20 l 100 0 l 0 0 l h S\n"},
        {"redaction with opacity",
         ("<</Subtype/Redact/Rect[0 0 100 20]/CA 0.5" + quad + ">>").c_str(),
         "/GS0 gs\n0.89 0.13 0.13 RG\n1 w\n0 20 m 100 20 l 100 0 l 0 0 l h S\n"},
        {"markup without colour", ("<</Subtype/Underline/Rect[0 0 1 1]" + quad + ">>").c_str(),
         std::nullopt},
        {"twelve quad numbers",
         "<</Subtype/Redact/Rect[0 0 1 1]/QuadPoints[0 0 0 0 0 0 0 0 0 0 0 0]>>", std::nullopt},
        {"empty quad points", "<</Subtype/Highlight/Rect[0 0 1 1]/C[1 0 0]/QuadPoints[]>>",
         std::nullopt},
    });
}

TEST(MarkupAppearance, LongSquigglyIsCappedPerLineAndPerAppearance) {
    const auto one_line = appearance_content(
        "<</Subtype/Squiggly/Rect[0 0 1 1]/C[0 0 1]/QuadPoints[0 0 100000 0 0 0 100000 0]>>");
    ASSERT_TRUE(one_line);
    // The cap is 10000 segments, hence 10001 points with a line each. The other three line ends
    // belong to the colour, the width and join, and the closing S. Steps of 1.5, as in the short
    // squiggly above, would have taken about 66667 segments.
    EXPECT_EQ(std::count(one_line->begin(), one_line->end(), '\n'), 10001 + 3);

    // A thousand such lines would ask for ten million points: the comment keeps no appearance.
    cos::Dictionary dict = dict_of_text("<</Subtype/Squiggly/Rect[0 0 1 1]/C[0 0 1]>>");
    cos::Array quads;
    for (int i = 0; i < 1000; ++i) {
        for (const double v : {0.0, 0.0, 100000.0, 0.0, 0.0, 0.0, 100000.0, 0.0})
            quads.emplace_back(v);
    }
    dict.set("QuadPoints", quads);
    EXPECT_FALSE(build_appearance(dict));
}

// The painting operator follows from the colours and the width: B fills and strokes, f only fills,
// S only strokes, and n paints nothing. A width of 0 drops the stroke even though its colour is
// still written. An interior that cannot be read merely loses the fill, unlike a bad C, which
// cancels the appearance. The dash is reset with [] 0 d before line endings are drawn, so
// arrowheads and squares stay solid.
TEST(ShapeAppearance, RectanglesOvalsLinesPolygonsAndInk) {
    // The circle's control points lie 0.5523 of the radius from the axis points: 10 + 5.523 =
    // 15.523 and 5 + 2.761 = 7.761. The open arrow runs back 9 units at 30 degrees from 110 10,
    // which is 7.794 along and 4.5 to each side. A single ink point becomes a segment 0.01 long,
    // so that its round caps paint a dot. In the ink curve, the control points around 10 0 lie a
    // sixth of the distance between its neighbours away, 20 / 6 = 3.333, giving 6.667 and 13.333.
    expect_contents({
        {"square with interior",
         "<</Subtype/Square/Rect[0 0 100 50]/C[1 0 0]/IC[0 0 1]/BS<</W 2>>>>",
         "0 0 1 rg\n1 0 0 RG\n2 w\n1 1 98 48 re\nB\n"},
        {"square with interior, no border",
         "<</Subtype/Square/Rect[0 0 100 50]/C[1 0 0]/IC[0 0 1]/BS<</W 0>>>>",
         "0 0 1 rg\n1 0 0 RG\n0 w\n0 0 100 50 re\nf\n"},
        {"square with interior only", "<</Subtype/Square/Rect[0 0 100 50]/IC[0 0 1]>>",
         "0 0 1 rg\n0.5 0.5 99 49 re\nf\n"},
        {"invalid interior is no fill", "<</Subtype/Square/Rect[0 0 100 50]/C[1 0 0]/IC[0 0]>>",
         "1 0 0 RG\n1 w\n0.5 0.5 99 49 re\nS\n"},
        {"dashed square", "<</Subtype/Square/Rect[0 0 10 10]/C[1 0 0]/BS<</S/D/D[2 1]>>>>",
         "1 0 0 RG\n1 w\n[2 1] 0 d\n0.5 0.5 9 9 re\nS\n"},
        {"circle", "<</Subtype/Circle/Rect[0 0 20 10]/C[1 0 0]/BS<</W 0>>>>",
         "1 0 0 RG\n0 w\n20 5 m\n20 7.761 15.523 10 10 10 c\n4.477 10 0 7.761 0 5 c\n"
         "0 2.239 4.477 0 10 0 c\n15.523 0 20 2.239 20 5 c\nh\nn\n"},
        {"line without endings", "<</Subtype/Line/Rect[0 0 120 20]/C[1 0 0]/L[10 10 110 10]>>",
         "1 0 0 RG\n1 0 0 rg\n1 w 1 J 1 j\n10 10 m 110 10 l S\n[] 0 d\n"},
        {"dashed line with solid open arrow",
         "<</Subtype/Line/Rect[0 0 120 20]/C[1 0 0]/IC[0 1 0]/L[10 10 110 10]"
         "/LE[/None/OpenArrow]/BS<</S/D/D[2 1]>>>>",
         "1 0 0 RG\n0 1 0 rg\n1 w 1 J 1 j\n[2 1] 0 d\n10 10 m 110 10 l S\n[] 0 d\n"
         "102.206 5.5 m 110 10 l 102.206 14.5 l S\n"},
        {"line without colour", "<</Subtype/Line/Rect[0 0 1 1]/L[0 0 10 10]>>", std::nullopt},
        {"line of three numbers", "<</Subtype/Line/Rect[0 0 1 1]/C[0 0 0]/L[0 0 10]>>",
         std::nullopt},
        {"one line ending", "<</Subtype/Line/Rect[0 0 1 1]/C[0 0 0]/L[0 0 10 10]/LE[/None]>>",
         std::nullopt},
        {"unknown line ending",
         "<</Subtype/Line/Rect[0 0 1 1]/C[0 0 0]/L[0 0 10 10]/LE[/None/Arrow]>>", std::nullopt},
        {"connected lines without colour or endings",
         "<</Subtype/PolyLine/Rect[0 0 20 10]/Vertices[0 0 10 10 20 0]>>",
         "0 0 m\n10 10 l\n20 0 l\nn\n"},
        {"connected lines with endings but no colour",
         "<</Subtype/PolyLine/Rect[0 0 20 10]/Vertices[0 0 10 10 20 0]/LE[/None/None]>>",
         std::nullopt},
        {"connected lines with a square end",
         "<</Subtype/PolyLine/Rect[0 0 20 10]/C[0 0 1]/Vertices[0 0 10 10 20 0]"
         "/LE[/None/Square]>>",
         "0 0 1 RG\n1 w 1 J 1 j\n0 0 m\n10 10 l\n20 0 l\nS\n[] 0 d\n0 0 1 rg\n"
         "15.5 -4.5 9 9 re h B\n"},
        {"filled polygon",
         "<</Subtype/Polygon/Rect[0 0 20 10]/C[0 0 1]/IC[1 1 1]"
         "/Vertices[0 0 10 10 20 0]>>",
         "1 1 1 rg\n0 0 1 RG\n1 w 1 J 1 j\n0 0 m\n10 10 l\n20 0 l\nh\nB\n"},
        {"polygon of one point", "<</Subtype/Polygon/Rect[0 0 1 1]/C[0 0 1]/Vertices[0 0]>>",
         std::nullopt},
        {"ink: a dot, a line and a curve",
         "<</Subtype/Ink/Rect[0 0 30 30]/C[0 0 0]/InkList[[10 20][0 0 5 5][0 0 10 0 20 0]]>>",
         "0 0 0 RG\n1 w 1 J 1 j\n10 20 m\n10.01 20 l\nS\n0 0 m\n5 5 l\nS\n"
         "0 0 m\n1.667 0 6.667 0 10 0 c\n13.333 0 18.333 0 20 0 c\nS\n"},
        {"ink: odd last number dropped, empty stroke skipped",
         "<</Subtype/Ink/Rect[0 0 30 30]/C[0 0 0]/InkList[[1 2 3][]]>>",
         "0 0 0 RG\n1 w 1 J 1 j\n1 2 m\n1.01 2 l\nS\n"},
        {"ink without colour", "<</Subtype/Ink/Rect[0 0 1 1]/InkList[[0 0 1 1]]>>", std::nullopt},
        {"ink stroke that is not an array",
         "<</Subtype/Ink/Rect[0 0 1 1]/C[0 0 0]/InkList[[0 0 1 1] 5]>>", std::nullopt},
        {"ink without strokes", "<</Subtype/Ink/Rect[0 0 1 1]/C[0 0 0]>>", std::nullopt},
    });
}

TEST(ShapeAppearance, MeasurementLabel) {
    // The label is centred over the middle of the line, 50 - 38.9 / 2 = 30.55, with its baseline 8
    // above y 20, and takes the colour of the line.
    const auto label = appearance_content(
        "<</Subtype/Line/Rect[0 0 100 40]/L[0 20 100 20]/C[1 0 0]/FXMeasureValue(12.5 mm)"
        "/Measure<<>>>>");
    ASSERT_TRUE(label);
    // Helvetica widths of "12.5 mm": 556 556 278 556 278 833 833 = 3890, at 10 points 38.9.
    EXPECT_TRUE(label->ends_with("1 0 0 rg\nBT /Helv 10 Tf 30.55 28 Td (12.5 mm) Tj ET\n"))
        << *label;

    // Neither C nor Measure is given here. The value alone brings the label, in a default colour,
    // and the label brings the Helvetica font into Resources.
    const auto blue = build_appearance(dict_of_text(
        "<</Subtype/PolyLine/Rect[0 0 100 40]/Vertices[0 0 50 10]/FXMeasureValue(3 in)>>"));
    ASSERT_TRUE(blue);
    EXPECT_NE(content_text(*blue).find("0 0.47 0.84 rg\nBT /Helv 10 Tf"), std::string::npos);
    EXPECT_EQ(pdf_text(*blue->dict.get("Resources")),
              "<</Font <</Helv <</Type /Font/Subtype /Type1/BaseFont /Helvetica"
              "/Encoding /WinAnsiEncoding>>>>>>");

    // A value of 257 characters costs only the label; the line itself keeps its stream. BT opens a
    // text object, so its absence from the content proves that no label was written.
    const std::string long_value(257, '9');
    const auto too_long = appearance_content(
        "<</Subtype/Line/Rect[0 0 100 40]/L[0 20 100 20]/C[1 0 0]/FXMeasureValue(" + long_value +
        ")>>");
    ASSERT_TRUE(too_long);
    EXPECT_EQ(too_long->find("BT"), std::string::npos);
    const auto square =
        appearance_content("<</Subtype/Square/Rect[0 0 100 40]/C[1 0 0]/FXMeasureValue(1 in)>>");
    ASSERT_TRUE(square);
    EXPECT_EQ(square->find("BT"), std::string::npos);
}

TEST(ShapeAppearance, CloudyPolygon) {
    const auto cloud = appearance_content(
        "<</Subtype/Polygon/Rect[0 0 100 100]/C[0 0 1]/Vertices[0 0 100 0 100 100 0 100]"
        "/BE<</S/C/I 5>>/BS<</W 0>>>>");
    // Four scallops on an edge of 100 are 25 wide each. Both control points lie 2/3 of that,
    // 16.667, outside the edge, which lifts the curve by 3/4 of 16.667 = 12.5, half the width, so
    // a scallop is close to a semicircle. The edge from 0 0 to 100 0 bulges towards negative y,
    // away from the inside.
    ASSERT_TRUE(cloud);
    // Scallop size 6 x 2 (intensity limited to 2): 100 / 24 rounds to 4 scallops per edge.
    EXPECT_TRUE(cloud->starts_with("0 0 1 RG\n0 w 1 J 1 j\n0 0 m\n0 -16.667 25 -16.667 25 0 c\n"))
        << *cloud;
    // Four edges of four scallops make 16 curves. Counting the letter works because c appears in
    // this content only as the curve operator.
    EXPECT_EQ(std::count(cloud->begin(), cloud->end(), 'c'), 16);
    EXPECT_TRUE(cloud->ends_with("h\nn\n"));

    // Ten thousand vertices with scallops of the smallest size stay drawable; ten thousand
    // scallops on every edge of them would be a hundred million curves.
    cos::Dictionary dict =
        dict_of_text("<</Subtype/Polygon/Rect[0 0 1 1]/C[0 0 1]/BE<</S/C/I 0>>/BS<</W 0>>>>");
    cos::Array vertices;
    // x jumps between 0 and 1e9, so each edge, the closing one included, is about 1e9 long. y
    // grows by 1 to keep the vertices distinct.
    for (int i = 0; i < 10000; ++i) {
        vertices.emplace_back(i % 2 == 0 ? 0.0 : 1e9);
        vertices.emplace_back(static_cast<double>(i));
    }
    dict.set("Vertices", vertices);
    EXPECT_FALSE(build_appearance(dict));
}

}  // namespace
}  // namespace folionix::annot
