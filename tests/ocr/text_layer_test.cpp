#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ocr/text_layer.hpp"

namespace folionix::ocr {
namespace {

constexpr std::string_view kStart = "/OCR BMC\nq\nBT\n3 Tr\n/FXHelv 1 Tf\n";
constexpr std::string_view kEnd = "ET\nQ\nEMC\n";

std::string one_word(const PlacedWord& word) {
    const std::string content = text_layer_content(std::vector<PlacedWord>{word});
    EXPECT_TRUE(content.starts_with(kStart));
    EXPECT_TRUE(content.ends_with(kEnd));
    return content.substr(kStart.size(), content.size() - kStart.size() - kEnd.size());
}

TEST(TextLayer, SetsEachWordInItsLinesBandWhateverItsLetters) {
    // A box is its line's band, from the descender's depth to the cap height: a box 9.28 high
    // is a size of 10 with the baseline 2.1 over the lower edge, whether the word has capitals,
    // descenders, small letters only or no letter at all. A quarter turn turns the matrix.
    struct Case {
        PlacedWord word;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{"Hello", {100, 200}, {50, 0}, {0, 9.28}}, "21.9491 0 0 10 100 202.1 Tm (Hello) Tj\n"},
        {{"gnu", {100, 200}, {50, 0}, {0, 9.28}}, "29.976 0 0 10 100 202.1 Tm (gnu) Tj\n"},
        {{"--", {10, 20}, {8, 0}, {0, 9.28}}, "12.012 0 0 10 10 22.1 Tm (--) Tj\n"},
        {{"Hello", {300, 100}, {0, 40}, {-9.28, 0}}, "0 17.5593 -10 0 297.9 100 Tm (Hello) Tj\n"},
        // Parentheses are escaped in the string, and set in the band as any other mark.
        {{"(note)", {10, 20}, {8, 0}, {0, 9.28}}, "3.0628 0 0 10 10 22.1 Tm (\\(note\\)) Tj\n"},
        // Nothing to stretch over: left out.
        {{"flat", {10, 20}, {8, 0}, {0, 0}}, ""},
        {{"", {10, 20}, {8, 0}, {0, 9.28}}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(one_word(c.word), c.line) << c.word.text;
    // No words at all: the frame alone.
    EXPECT_EQ(text_layer_content({}), std::string(kStart) + std::string(kEnd));
}

TEST(TextLayer, MarksAWordWhoseLettersStepAcrossItsTurnedLineAsOneWord) {
    // Turned 2° (a rise of 0.0349 a unit), the origins of a long word's letters step across the
    // line by more than a quarter of a point from the first to the last: a span whose
    // ActualText is the word keeps it one word for readers that cut words there. The glyphs
    // are set by the turned matrix all the same. A short word turned alike, a level word and a
    // word of one letter step less and stand alone. The ActualText says what the glyphs say:
    // "?" for characters WinAnsi lacks.
    struct Case {
        PlacedWord word;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{"Harbours", {100, 200}, {60, -2.094}, {0.324, 9.2743}},
         "/Span <</ActualText <FEFF0048006100720062006F007500720073>>> BDC\n"
         "14.5914 -0.5092 0.3491 9.9939 100.0733 202.0987 Tm (Harbours) Tj\nEMC\n"},
        {{"\u0141\u00f3d\u017a", {10, 20}, {30, -1.047}, {0.324, 9.2743}},
         "/Span <</ActualText <FEFF003F00F30064003F>>> BDC\n"
         "13.4892 -0.4708 0.3491 9.9939 10.0733 22.0987 Tm (?\xf3" "d?) Tj\nEMC\n"},
        {{"at", {10, 20}, {8, -0.2792}, {0.324, 9.2743}},
         "9.5923 -0.3348 0.3491 9.9939 10.0733 22.0987 Tm (at) Tj\n"},
        {{"Harbours", {100, 200}, {60, 0}, {0, 9.28}},
         "14.5914 0 0 10 100 202.1 Tm (Harbours) Tj\n"},
        {{"W", {10, 20}, {40, -1.396}, {0.324, 9.2743}},
         "42.3729 -1.4788 0.3491 9.9939 10.0733 22.0987 Tm (W) Tj\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(one_word(c.word), c.line) << c.word.text;
}

TEST(TextLayer, WritesNumbersWithFourDecimalsAtMost) {
    const std::pair<double, const char*> cases[] = {
        {-0.00001, "0"}, {12.5, "12.5"}, {-0.00004, "0"}, {1e-10, "0"},
        {21.94906, "21.9491"}, {-13.92757, "-13.9276"}, {100, "100"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(layer_number(value), text) << value;
}

}  // namespace
}  // namespace folionix::ocr
