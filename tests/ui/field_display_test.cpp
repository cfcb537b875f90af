#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/text/field_display.hpp"

namespace folionix::ui::text {
namespace {

// One unit per character.
float characters(std::string_view s) {
    float n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

TEST(FieldDisplay, RightToLeftLinesAreDrawnInDisplayOrderAndArabicJoined) {
    const std::vector<FieldLine> hebrew = field_lines("שלום עולם");
    ASSERT_EQ(hebrew.size(), 1u);
    // Drawn from left to right, the second word comes first and each word's letters turn round.
    EXPECT_EQ(hebrew[0].drawn, "םלוע םולש");
    EXPECT_TRUE(hebrew[0].right_to_left);

    const std::vector<FieldLine> arabic = field_lines("مرحبا");
    ASSERT_EQ(arabic.size(), 1u);
    // Joined letters are presentation forms, none of the isolated letters typed.
    EXPECT_EQ(arabic[0].drawn.find("\u0645"), std::string::npos);
    EXPECT_EQ(arabic[0].drawn.find("\u0627"), std::string::npos);

    const std::vector<FieldLine> mixed = field_lines("Hello\nשלום");
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].drawn, "Hello");
    EXPECT_FALSE(mixed[0].right_to_left);
    EXPECT_EQ(mixed[1].start, 6u);
    EXPECT_EQ(mixed[1].length, 4u);
}

TEST(FieldDisplay, TheCaretStandsAfterTheCharactersBeforeItInTheLinesDirection) {
    const std::string text = "abc\nשלום";
    const std::vector<FieldLine> lines = field_lines(text);
    struct Case {
        std::size_t cursor;
        std::size_t line;
        float x;
    };
    const std::vector<Case> cases = {
        {0, 0, 0}, {2, 0, 2}, {3, 0, 3},
        // In the Hebrew line the caret starts at the right and moves left as letters are typed.
        {4, 1, 4}, {5, 1, 3}, {8, 1, 0},
        // Past the end it stays at the line's end.
        {20, 1, 0},
    };
    for (const Case& c : cases) {
        const FieldCaret caret = field_caret(text, lines, c.cursor, characters);
        EXPECT_EQ(caret.line, c.line) << c.cursor;
        EXPECT_FLOAT_EQ(caret.x, c.x) << c.cursor;
    }
}

}  // namespace
}  // namespace folionix::ui::text
