// Letters a page draws in pieces, and symbol faces' bullets, as the exports write them.
#include "engine/output/drawn_letters.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folionix::engine {
namespace {

// One character as the page draws it: its text, its left and right edges, and whether a word space
// comes before it.
struct Drawn {
    const char* text;
    float x0, x1;
    bool space = false;
};

// One line of characters, 10 points high, each at its own horizontal extent.
render::PageText line_of(const std::vector<Drawn>& chars) {
    render::PageText out;
    for (const Drawn& c : chars) {
        out.chars.push_back({c.text, {c.x0, 100, c.x1, 110}});
        // PageText keeps lines and space_before parallel to chars, so each character adds one
        // entry to all three.
        out.lines.push_back(0);
        out.space_before.push_back(c.space ? 1 : 0);
    }
    return out;
}

std::string spelled(const render::PageText& text) {
    std::string out;
    for (std::size_t i = 0; i < text.chars.size(); ++i)
        out += (text.space_before[i] ? " " : "") + text.chars[i].text;
    return out;
}

TEST(DrawnLetters, AccentsOverLettersAndSymbolBulletsAreWrittenAsReadersExpect) {
    // An accent joins a letter when their extents overlap and no word space lies between. The
    // acute at 5 to 9 lies over the e at 4 to 10 and gives one letter; the one at 6 to 10 only
    // touches the a at 0 to 6 and stays apart. A dotless i gets the composed form of the ordinary
    // i. Of the private-use characters, F095 and F0B7 become bullets while F0A7 is left alone.
    const struct {
        const char* why;
        std::vector<Drawn> chars;
        const char* expected;
    } cases[] = {
        {"an accent drawn first over a dotless i, as TeX does",
         {{"n", 0, 6}, {"a", 6, 12}, {"\u00A8", 11.5, 18.5}, {"\u0131", 12, 17}, {"v", 17, 23}},
         "na\u00EFv"},
        {"an accent drawn after its letter",
         {{"f", 0, 4}, {"e", 4, 10}, {"\u00B4", 5, 9}, {"s", 10, 15, true}},
         "f\u00E9 s"},
        {"a letter Unicode has no composed form of keeps the combining mark",
         {{"q", 0, 6}, {"\u00A8", 0.5, 5.5}},
         "q\u0308"},
        {"a spacing accent beside a letter, not over it, stays as drawn",
         {{"a", 0, 6}, {"\u00B4", 6, 10}, {"b", 10, 16}},
         "a\u00B4b"},
        {"an accent after a word space is no part of the letter before it",
         {{"e", 0, 6}, {"\u00B4", 1, 5, true}},
         "e \u00B4"},
        {"symbol faces' bullets",
         {{"\uF095", 0, 4}, {"A", 10, 16, true}, {"\uF0B7", 0, 4}, {"\uF0A7", 10, 16}},
         "\u2022 A\u2022\uF0A7"},
    };
    for (const auto& c : cases) {
        const render::PageText out = drawn_letters(line_of(c.chars));
        EXPECT_EQ(spelled(out), c.expected) << c.why;
        // Joining two characters removes an entry, as when the five drawn in the first case become
        // four, and the parallel arrays have to shrink with it.
        EXPECT_EQ(out.lines.size(), out.chars.size()) << c.why;
        EXPECT_EQ(out.space_before.size(), out.chars.size()) << c.why;
    }
}

}  // namespace
}  // namespace folionix::engine
