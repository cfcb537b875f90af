#include <gtest/gtest.h>

#include "render/line_assembly.hpp"
#include "text_fixtures.hpp"

namespace folionix::render {
namespace {

using testing::add_word;
using testing::item;

std::string read_line(const std::vector<TextItem>& items, const AssembledLine& line) {
    std::string out;
    for (std::size_t i = 0; i < line.positions.size(); ++i) {
        if (line.space_before[i]) {
            out += ' ';
        }
        out += items[line.positions[i]].text;
    }
    return out;
}

AssembledLine assemble_all(const std::vector<TextItem>& items, float height = 10) {
    const Segment whole{0, items.size()};
    return assemble_line(items, std::span(&whole, 1), height);
}

TEST(AssembleLine, SpacesGoBetweenWordsNotLetters) {
    std::vector<TextItem> items;
    add_word(items, "one", 0, 0);
    add_word(items, "two", 22, 0);
    add_word(items, "six", 44, 0);
    EXPECT_EQ(read_line(items, assemble_all(items)), "one two six");

    std::vector<TextItem> even;
    add_word(even, "abcd", 0, 0, 8);  // touching letters: all gaps equal
    EXPECT_EQ(read_line(even, assemble_all(even)), "abcd");

    // Gaps of a line height or more separate words even when they are the only gaps: two
    // matrix entries, and evenly spread axis labels.
    std::vector<TextItem> pair{item("0", 0, 0, 6, 10), item("1", 20, 0, 26, 10)};
    EXPECT_EQ(read_line(pair, assemble_all(pair)), "0 1");
    std::vector<TextItem> axis{item("0", 0, 0, 6, 10), item("5", 30, 0, 36, 10),
                               item("9", 60, 0, 66, 10)};
    EXPECT_EQ(read_line(axis, assemble_all(axis)), "0 5 9");
    std::vector<TextItem> tight{item("a", 0, 0, 6, 10), item("b", 9, 0, 15, 10)};
    EXPECT_EQ(read_line(tight, assemble_all(tight)), "ab");
}

TEST(AssembleLine, ScriptRulesAndBlankItems) {
    // Two CJK items 4 apart (below half the line height) get no space; a CJK item next to a
    // Latin item follows the threshold rule.
    std::vector<TextItem> cjk{item("漢", 0, 0, 10, 10), item("字", 14, 0, 24, 10),
                              item("A", 40, 0, 46, 10)};
    EXPECT_EQ(read_line(cjk, assemble_all(cjk)), "漢字 A");

    std::vector<TextItem> thai{item("ก", 0, 0, 6, 10), item("ข", 11, 0, 17, 10)};
    EXPECT_EQ(read_line(thai, assemble_all(thai)), "กข");

    std::vector<TextItem> blanks{item(" ", 0, 0, 6, 10), item(" ", 30, 0, 36, 10)};
    EXPECT_EQ(assemble_all(blanks).space_before, (std::vector<std::uint8_t>{0, 0}));
}

TEST(AssembleLine, NarrowItemFollowsMainItemsAtOrBeforeIt) {
    // The accent (zero width) is its own segment, drawn after the word.
    std::vector<TextItem> items;
    add_word(items, "ab", 0, 0);
    items.push_back(item("\xCC\x81", 6, 0, 6, 10));
    const Segment segments[] = {{0, 2}, {2, 3}};
    AssembledLine line = assemble_line(items, segments, 10);
    EXPECT_EQ(line.positions, (std::vector<std::size_t>{0, 1, 2}));
}

TEST(AssembleLine, OverlappingSegmentsStayTogetherWithForcedBreak) {
    // Segment A spans 0..60; segment B overlaps it, starting 20 left of where A ended.
    std::vector<TextItem> items;
    add_word(items, "aaaaaaaaaa", 0, 0);  // positions 0..9, x 0..60
    add_word(items, "bb", 38, 0);         // positions 10..11, x 38..50
    const Segment segments[] = {{0, 10}, {10, 12}};
    AssembledLine line = assemble_line(items, segments, 10);
    EXPECT_EQ(read_line(items, line), "aaaaaaaaaa bb");

    // Segments that do not overlap come out in x order with no forced break.
    std::vector<TextItem> apart;
    add_word(apart, "cd", 12, 0);
    add_word(apart, "ab", 0, 0);
    const Segment apart_segments[] = {{0, 2}, {2, 4}};
    EXPECT_EQ(read_line(apart, assemble_line(apart, apart_segments, 10)), "abcd");
}

TEST(AssembleLine, RightToLeftLineKeepsNumbersTogether) {
    // Hebrew word, then 12.5% drawn left to right: the line is reversed, the number is not.
    std::vector<TextItem> items{item("\xD7\xA9", 0, 0, 6, 10), item("\xD7\x9C", 6, 0, 12, 10),
                                item("1", 22, 0, 28, 10),      item("2", 28, 0, 34, 10),
                                item(".", 34, 0, 37, 10),      item("5", 37, 0, 43, 10),
                                item("%", 43, 0, 49, 10)};
    AssembledLine line = assemble_all(items);
    EXPECT_EQ(read_line(items, line), "12.5% \xD7\x9C\xD7\xA9");

    std::vector<TextItem> ltr;
    add_word(ltr, "ab", 0, 0);
    add_word(ltr, "12", 22, 0);
    EXPECT_EQ(read_line(ltr, assemble_all(ltr)), "ab 12");
}

TEST(AssembleLine, SingleItem) {
    std::vector<TextItem> items{item("x", 0, 0, 6, 10)};
    AssembledLine line = assemble_all(items);
    EXPECT_EQ(line.positions, (std::vector<std::size_t>{0}));
    EXPECT_EQ(line.space_before, (std::vector<std::uint8_t>{0}));
}

}  // namespace
}  // namespace folionix::render
