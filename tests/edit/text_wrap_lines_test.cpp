#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/text/wrap_lines.hpp"

namespace folionix::edit {
namespace {

// Every UTF-8 character is one unit wide, a space included.
double char_count(std::string_view text) {
    double count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

TEST(WrapTextLines, Cases) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        double width;
        Lines lines;
    };
    const Case cases[] = {
        {"", 10, {""}},
        {"ab\n", 10, {"ab", ""}},
        {"   ", 10, {""}},
        {"a\r\nb", 10, {"a", "b"}},
        {"one  \t two", 20, {"one two"}},
        // "one two" is 7 units: the second word goes to its own line.
        {"one two", 6, {"one", "two"}},
        {"one two", 7, {"one two"}},
        // A word wider than the limit stays whole.
        {"unbreakable", 3, {"unbreakable"}},
        // The full stop of a CJK sentence never starts a line.
        {"\u65E5\u672C\u8A9E\u3002", 3, {"\u65E5\u672C", "\u8A9E\u3002"}},
        // Latin may break from a following CJK character, but not inside itself.
        {"abc\u65E5", 3, {"abc", "\u65E5"}},
        // The ideographic space is part of the word: a break may follow it, never precede it.
        {"\u65E5\u3000\u672C", 2, {"\u65E5\u3000", "\u672C"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap_text_lines(c.text, c.width, char_count), c.lines) << c.text;
}

TEST(WrapTextLines, UnmeasurableLinesCountAsFitting) {
    const auto nan = [](std::string_view) { return std::numeric_limits<double>::quiet_NaN(); };
    EXPECT_EQ(wrap_text_lines("a b c", 1, nan), std::vector<std::string>{"a b c"});
}

TEST(WrapTextLines, AWordGoingDownIsBrokenWhereThePatternsAllow) {
    // Knuth's patterns for "hyphenation": hy-phen-ation.
    const auto hyphens = spelling::Hyphenator::parse(
        "UTF-8\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 3\nhy3ph\nhe2n\nhena4\nhen5at\n1na\nn2at\n"
        "1tio\n2io\no2n\n",
        "knuth");
    ASSERT_TRUE(hyphens);
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        double width;
        Lines lines;
    };
    const Case cases[] = {
        // The latest break whose part fits: "the hyphen-" is 11 units.
        {"the hyphenation rule", 12, {"the hyphen-", "ation rule"}},
        // The rest goes down whole, wider than the limit or not, as a long word does.
        {"the hyphenation rule", 8, {"the hy-", "phenation", "rule"}},
        // No break leaves a part that fits: the word goes down whole, as without patterns.
        {"the hyphenation", 5, {"the", "hyphenation"}},
        {"a word", 4, {"a", "word"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap_text_lines(c.text, c.width, char_count, &*hyphens), c.lines) << c.text;
    EXPECT_EQ(wrap_text_lines("the hyphenation rule", 12, char_count),
              (Lines{"the", "hyphenation", "rule"}));
}

TEST(CanBreakBetween, OnlyNearCjkAndNotAroundPunctuation) {
    struct Case {
        char32_t before;
        char32_t after;
        bool allowed;
    };
    const Case cases[] = {
        {U'a', U'b', false},
        {U'a', U'\u65E5', true},
        {U'\u65E5', U'\u672C', true},
        {U'\u65E5', U'\u3002', false},
        {U'\u65E5', U'\u3083', false},
        {U'\u300C', U'\u65E5', false},
        {U'\uAC00', U'\uAC01', false},  // Hangul breaks at spaces only
        {U'\u65E5', U'\U00020000', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(can_break_between(c.before, c.after), c.allowed)
            << std::hex << static_cast<unsigned>(c.before) << " " << static_cast<unsigned>(c.after);
}

}  // namespace
}  // namespace folionix::edit
