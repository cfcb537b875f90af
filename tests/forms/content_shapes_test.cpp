#include <gtest/gtest.h>

#include <string_view>

#include "content/parse.hpp"
#include "cos/document.hpp"
#include <fmt/format.h>
#include "form_fixture.hpp"
#include "forms/detect/page_shapes.hpp"

namespace folionix::forms {
namespace {

using Shapes = std::vector<std::array<double, 4>>;

PageShapes scan(std::string_view content) {
    const cos::Bytes bytes(content.begin(), content.end());
    return shapes_from_operations(content::parse(bytes).operations);
}

TEST(ContentShapes, PathsBecomeBoxesAndLines) {
    struct Case {
        std::string_view content;
        Shapes boxes;
        Shapes lines;
    };
    const Case cases[] = {
        {"0 0 100 20 re f", {{0, 0, 100, 20}}, {}},
        {"0 0 100 1 re f", {}, {{0, 0.5, 100, 0.5}}},
        {"0 0 1 100 re f", {{0, 0, 1, 100}}, {}},
        {"0 0 -100 -20 re S", {{-100, -20, 0, 0}}, {}},
        // A clipping path is discarded by n before anything is painted.
        {"0 0 100 20 re W n", {}, {}},
        {"0 0 m 100 0 l S", {}, {{0, 0, 100, 0}}},
        {"0 0 m 100 0.4 l S", {}, {{0, 0, 100, 0}}},
        {"0 0 m 0 100 l S", {}, {}},
        {"0 0 m 50 0 l 50 20 l 0 20 l h f", {{0, 0, 50, 20}}, {}},
        {"0 0 m 50 0 l 50 20 l 0 20 l h S", {{0, 0, 50, 20}}, {}},
        // Open and stroked: its two horizontal edges are rules.
        {"0 0 m 50 0 l 50 20 l 0 20 l S", {}, {{0, 0, 50, 0}, {0, 20, 50, 20}}},
        {"0 0 m 50 0 l 50 20 l 0 20 l 0 0 l S", {{0, 0, 50, 20}}, {}},
        // A point in the middle of an edge adds nothing.
        {"0 0 m 25 0 l 50 0 l 50 20 l 0 20 l h f", {{0, 0, 50, 20}}, {}},
        {"2 0 0 2 0 0 cm 0 0 10 10 re f", {{0, 0, 20, 20}}, {}},
        {"q 2 0 0 2 0 0 cm Q 0 0 10 10 re f", {{0, 0, 10, 10}}, {}},
        {"Q 0 0 10 10 re f", {{0, 0, 10, 10}}, {}},
        // Extra operands before the ones an operator reads are passed over.
        {"7 0 0 40 10 re f", {{0, 0, 40, 10}}, {}},
        {"0 0 /x 10 re f", {}, {}},
        // A curve makes the outline irregular; its straight flat edge still is a rule.
        {"0 0 m 50 0 l 50 20 60 20 70 30 c 0 20 l h f", {}, {{0, 0, 50, 0}}},
        // Drawing on after closing: not one outline, only its rules.
        {"0 0 m 50 0 l 50 20 l h 0 20 l f", {}, {{0, 0, 50, 0}}},
        // A line without a current point is ignored.
        {"100 0 l S", {}, {}},
    };
    for (const Case& c : cases) {
        const PageShapes found = scan(c.content);
        EXPECT_EQ(found.boxes, c.boxes) << c.content;
        EXPECT_EQ(found.lines, c.lines) << c.content;
    }
}

TEST(ContentShapes, PolylineOfMoreThanSeventeenPointsGivesOnlyRules) {
    std::string zigzag = "0 0 m";
    for (int i = 1; i <= 20; ++i)
        zigzag += fmt::format(" {} {} l", i * 10, (i % 2) * 5);
    zigzag += " 200 0 l 0 0 l f";
    const PageShapes found = scan(zigzag);
    EXPECT_TRUE(found.boxes.empty());
    EXPECT_EQ(found.lines, (Shapes{{0, 0, 200, 0}}));
}

TEST(ContentShapes, ReadsThePagesContentStreamsInOnePiece) {
    // The middle stream cannot be decoded: without it the second rectangle has too few
    // operands, and the first is painted by the last stream's f.
    testing::FormFixture f;
    const auto stream = [&](std::string_view text, bool flate) {
        cos::Dictionary dict;
        if (flate)
            dict.set("Filter", testing::name("FlateDecode"));
        return testing::ref(f.add(cos::Stream::make(dict, cos::Bytes(text.begin(), text.end()))));
    };
    f.add_page({}, {{"Contents",
                     cos::Array{stream("0 0 100 20 re", false), stream("f 5 5 not flate", true),
                                stream("10 10 re f", false)}}});
    f.add_page();
    EXPECT_EQ(find_content_shapes(f.doc, 0), (PageShapes{{{0, 0, 100, 20}}, {}}));
    EXPECT_EQ(find_content_shapes(f.doc, 1), PageShapes{});
    EXPECT_EQ(find_content_shapes(f.doc, 2), PageShapes{});
}

}  // namespace
}  // namespace folionix::forms
