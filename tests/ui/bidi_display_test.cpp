#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ios>
#include <string>

#include "ui/bidi/bidi_display.hpp"

namespace folionix::ui::bidi {
namespace {

TEST(BidiDisplay, OneLineDisplayOrder) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""},
        {"Report 2024 (v1).pdf", "Report 2024 (v1).pdf"},
        // A Hebrew word between Latin ones stays there, its letters in reading order.
        {"abc אבג def", "abc אבג def"},
        // Two Hebrew words in a left-to-right line swap places.
        {"אבג דהו", "דהו אבג"},
        // Brackets inside a right-to-left run are mirrored.
        {"א(ב", "ב)א"},
        // Formatting marks never reach the output; the letters either side then form one
        // stretch, kept in reading order.
        {"א\u200Eב", "בא"},
        {"\u2067אב\u2069 x", "אב x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_visual(c.in), c.out) << c.in;
    }
}

TEST(BidiDisplay, MultilineTrimsAndOrdersEachLineByItself) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"  plain  \n text", "  plain  \n text"},  // nothing right-to-left: untouched
        {"א ב  \r\nc d  ", "ב א\nc d"},
        {"  hello  \nא", "hello\nא"},
        // Each line takes its direction from its first strong character.
        {"א b\nb א", "b א\nb א"},
        {"אב\n\n", "אב\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_visual_multiline(c.in), c.out) << c.in;
    }
}

// Labels are laid out every frame: a text with nothing right-to-left must come back as the
// caller's own bytes, not a copy of them.
TEST(BidiDisplay, TextsWithoutRightToLeftAreHandedBackThemselves) {
    const std::string line = "Quarterly report, final version (2024) with appendices.pdf";
    const std::string lines = "  first line of a comment  \r\n second line, long enough  ";
    EXPECT_EQ(std::string_view(to_visual(line)).data(), line.data());
    EXPECT_EQ(std::string_view(to_visual_multiline(lines)).data(), lines.data());
    EXPECT_EQ(std::string_view(to_visual_multiline(lines)), lines);
}

TEST(BidiDisplay, AppendVisualAtRightToLeftLevelPutsTrailingNeutralsOnTheLeft) {
    std::string out = ">";
    append_visual(out, "a.", 1);
    EXPECT_EQ(out, ">.a");
}

// The right-to-left blocks, each end and the character either side of it.
TEST(BidiDisplay, RightToLeftCharactersAreThoseOfTheRightToLeftBlocks) {
    struct Block {
        char32_t first, last;
    };
    for (const Block& b : {Block{0x0590, 0x08FF}, Block{0xFB1D, 0xFDFF}, Block{0xFE70, 0xFEFC},
                           Block{0x10800, 0x10FFF}, Block{0x1E800, 0x1EFFF}}) {
        const auto hex = [](char32_t c) { return static_cast<std::uint32_t>(c); };
        EXPECT_FALSE(is_rtl_char(b.first - 1)) << std::hex << hex(b.first - 1);
        EXPECT_TRUE(is_rtl_char(b.first)) << std::hex << hex(b.first);
        EXPECT_TRUE(is_rtl_char(b.last)) << std::hex << hex(b.last);
        EXPECT_FALSE(is_rtl_char(b.last + 1)) << std::hex << hex(b.last + 1);
    }
    EXPECT_FALSE(is_rtl_char(U'a'));
    EXPECT_FALSE(has_right_to_left("plain (ascii) text"));
    EXPECT_TRUE(has_right_to_left("x \u0590"));
}

// One line of an analysed paragraph, held to that paragraph; and every paragraph appended at a
// fixed level keeps every character, the CR LF pair included.
TEST(BidiDisplay, LinesOfAnAnalysedParagraph) {
    const std::string text = "abc \u05D0\u05D1\u05D2 def\nx";  // bytes: 4, 6 Hebrew, 4, LF, x
    const Analysis analysis(text);
    ASSERT_EQ(analysis.paragraphs().size(), 2u);
    struct Case {
        std::size_t paragraph, start, end;
        const char* out;
    };
    const Case cases[] = {
        {0, 0, 14, "abc \u05D0\u05D1\u05D2 def"},
        {0, 4, 10, "\u05D0\u05D1\u05D2"},
        {0, 10, 99, " def\n"},  // held to the paragraph's end with its line feed
        {1, 0, 99, "x"},         // held to the paragraph's start
        {2, 0, 16, ""},          // no such paragraph
    };
    for (const Case& c : cases) {
        std::string out = ">";
        reorder_line(out, text, analysis, c.paragraph, c.start, c.end);
        EXPECT_EQ(out, std::string(">") + c.out) << c.paragraph << " " << c.start << ".." << c.end;
    }
    std::string other;
    reorder_line(other, "abc", analysis, 0, 0, 3);
    EXPECT_EQ(other, "") << "an analysis of another text";

    const std::string pair = "\u05D0\u05D1.\r\n\u05D2";
    std::string out;
    append_visual(out, pair, 1);
    std::string sorted_in = pair, sorted_out = out;
    std::sort(sorted_in.begin(), sorted_in.end());
    std::sort(sorted_out.begin(), sorted_out.end());
    EXPECT_EQ(sorted_out, sorted_in) << "every character of every paragraph is appended once";
}

TEST(BidiDisplay, WordRanges) {
    using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(word_ranges("a  bc", 0, 5), (Ranges{{0, 1}, {3, 5}}));
    EXPECT_EQ(word_ranges("a\u3000b ", 0, 6), (Ranges{{0, 1}, {4, 5}}));
    EXPECT_EQ(word_ranges("abc", 2, 1), Ranges{});
    EXPECT_EQ(word_ranges("abc", 0, 9), Ranges{});
    EXPECT_EQ(word_ranges("é", 1, 2), Ranges{});  // starts inside a character
}

TEST(BidiDisplay, LeftToRightDrawingTurnsRightToLeftStretches) {
    EXPECT_EQ(for_left_to_right_drawing("abc אבג."), "abc גבא.");
    EXPECT_EQ(for_left_to_right_drawing("plain"), "plain");
}

}  // namespace
}  // namespace folionix::ui::bidi
