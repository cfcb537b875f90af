#include <gtest/gtest.h>

#include <cmath>

#include "render/reading_order.hpp"
#include "text_fixtures.hpp"

namespace folionix::render {
namespace {

using testing::add_word;
using testing::item;

std::string read(const std::vector<TextItem>& items) {
    ReadingOrder r = reading_order(items);
    std::string out;
    for (std::size_t i = 0; i < r.order.size(); ++i) {
        if (i > 0 && r.lines[i] != r.lines[i - 1]) {
            out += '\n';
        } else if (r.space_before[i]) {
            out += ' ';
        }
        out += items[r.order[i]].text;
    }
    return out;
}

TEST(ReadingOrder, OverprintedGlyphsAppearOnce) {
    std::vector<TextItem> items{item("A", 0, 0, 6, 10), item("A", 0.1f, 0, 6.1f, 10)};
    EXPECT_EQ(read(items), "A");

    // The same glyph five items earlier is not compared: both stay.
    std::vector<TextItem> far;
    add_word(far, "Abcde", 0, 0);
    far.push_back(item("A", 0.1f, 0, 6.1f, 10));
    EXPECT_EQ(reading_order(far).order.size(), 6u);
}

TEST(ReadingOrder, WordDrawnTwiceAtSamePlaceIsReadOnce) {
    std::vector<TextItem> items;
    add_word(items, "Hello", 0, 0);
    add_word(items, "Hello", 0, 0);
    EXPECT_EQ(read(items), "Hello");

    // The same word elsewhere on the page stays.
    std::vector<TextItem> elsewhere;
    add_word(elsewhere, "Hello", 0, 0);
    add_word(elsewhere, "Hello", 0, 100);
    EXPECT_EQ(read(elsewhere), "Hello\nHello");
}

TEST(ReadingOrder, LeftColumnBeforeHigherRightColumnHeadingFirst) {
    std::vector<TextItem> items;
    add_word(items, "Heading", 0, 0);
    // Right column starts higher than the left one.
    add_word(items, "right1", 200, 20);
    add_word(items, "right2", 200, 34);
    add_word(items, "left1", 0, 30);
    add_word(items, "left2", 0, 44);
    EXPECT_EQ(read(items), "Heading\nleft1\nleft2\nright1\nright2");
}

TEST(ReadingOrder, LinesAtSameHeightMerge) {
    std::vector<TextItem> items;
    add_word(items, "cd", 16, 1);  // drawn first, to the right, slightly lower
    add_word(items, "xy", 0, 100);
    add_word(items, "ab", 0, 0);
    EXPECT_EQ(read(items), "ab cd\nxy");
}

TEST(BuildLineFlow, SkipsOutOfRangeIndicesAndReportsTop) {
    std::vector<GlyphRecord> glyphs(2);
    glyphs[0].text = "a";
    glyphs[0].rect = Box{0, 5, 6, 15};
    glyphs[1].text = "b";
    glyphs[1].rect = Box{6, 3, 12, 15};
    LineFlow flow = build_line_flow(glyphs, {1, 7, 0}, {Box{6, 0, 12, 10}, Box{}, Box{0, 0, 6, 10}},
                                    1, 2);
    EXPECT_EQ(flow.order, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(flow.lines, (std::vector<std::uint32_t>{0, 0}));
    EXPECT_FLOAT_EQ(flow.min_top, 3);
    EXPECT_EQ(flow.frame_flag, 1);
    EXPECT_EQ(flow.orientation, 2);

    LineFlow empty = build_line_flow(glyphs, {}, {}, 0, 0);
    EXPECT_TRUE(empty.order.empty());
    EXPECT_TRUE(std::isinf(empty.min_top));
}

}  // namespace
}  // namespace folionix::render
