#include <gtest/gtest.h>

#include <string>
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

TEST(TextLayer, FitsEachWordToItsBoxByItsGlyphClasses) {
    struct Case {
        PlacedWord word;
        std::string line;
    };
    const std::vector<Case> cases = {
        // Capital, no descender: the box from the baseline to the cap height.
        {{"Hello", {100, 200}, {50, 0}, {0, 10}}, "21.9491 0 0 13.9276 100 200 Tm (Hello) Tj\n"},
        // Descenders lower the baseline inside the box.
        {{"Typing", {100, 200}, {60, 0}, {0, 12}},
         "19.9933 0 0 12.931 100 202.7155 Tm (Typing) Tj\n"},
        // No letter or digit: the fixed symbol extent.
        {{"--", {10, 20}, {8, 0}, {0, 9}}, "12.012 0 0 9.6774 10 22.0323 Tm (--) Tj\n"},
        // x-height letters only.
        {{"an", {10, 20}, {8, 0}, {0, 9}}, "7.1942 0 0 17.2084 10 20 Tm (an) Tj\n"},
        // A quarter turn: the matrix turns with the vectors.
        {{"Hello", {300, 100}, {0, 40}, {-10, 0}},
         "0 17.5593 -13.9276 0 300 100 Tm (Hello) Tj\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(one_word(c.word), c.line) << c.word.text;
}

TEST(TextLayer, WordsOfOneBandShareTheLinesBaselineAndSize) {
    // The words of a band share one box, the middle of their own boxes, so they take the middle
    // of their glyph extents: beside "Typing" and "Hello", "an" takes the cap height, and the one
    // descender of "Typing" does not lower the baseline: one baseline (y 200) and one size
    // (12 / 0.718) for all. Fitted to the whole line's cap height and descender, the words would
    // be drawn too small for their gaps. The word on a lower band is a line of its own.
    const std::vector<PlacedWord> words = {{"an", {10, 200}, {8, 0}, {0, 12}},
                                           {"Typing", {100, 200}, {60, 0}, {0, 12}},
                                           {"Hello", {170, 200}, {40, 0}, {0, 12}},
                                           {"an", {10, 180}, {8, 0}, {0, 12}}};
    const std::string content = text_layer_content(words);
    EXPECT_NE(content.find("0 0 16.7131 10 200 Tm (an) Tj"), std::string::npos) << content;
    EXPECT_NE(content.find("0 0 16.7131 100 200 Tm (Typing) Tj"), std::string::npos);
    EXPECT_NE(content.find("0 0 16.7131 170 200 Tm (Hello) Tj"), std::string::npos);
    EXPECT_NE(content.find("0 0 22.9446 10 180 Tm (an) Tj"), std::string::npos) << content;
}

TEST(TextLayer, WordsAlongALineOfAnAskewScanShareItsSize) {
    // Upright words whose lower edges rise along the line (1 in 40) are one line and share one
    // size, each at its own height; the next line's first word, back at the left, is not.
    const std::vector<PlacedWord> words = {{"an", {10, 200}, {8, 0}, {0, 12}},
                                           {"Typing", {100, 197.75}, {60, 0}, {0, 12}},
                                           {"Hello", {170, 196}, {40, 0}, {0, 12}},
                                           {"an", {10, 180}, {8, 0}, {0, 12}}};
    const std::string content = text_layer_content(words);
    EXPECT_NE(content.find("0 0 16.7131 10 200 Tm (an) Tj"), std::string::npos) << content;
    EXPECT_NE(content.find("0 0 16.7131 100 197.75 Tm (Typing) Tj"), std::string::npos);
    EXPECT_NE(content.find("0 0 16.7131 170 196 Tm (Hello) Tj"), std::string::npos);
    EXPECT_NE(content.find("0 0 22.9446 10 180 Tm (an) Tj"), std::string::npos) << content;
}

TEST(TextLayer, EscapesParenthesesAndCountsThemTallAndDescending) {
    const std::string line = one_word({"(note)", {0, 0}, {10, 0}, {0, 10}});
    EXPECT_NE(line.find("Tm (\\(note\\)) Tj"), std::string::npos) << line;
    // Top 0.718, bottom -0.21: the baseline sits 0.21/0.928 of the height above the origin.
    EXPECT_NE(line.find(" 0 2.2629 Tm"), std::string::npos) << line;
}

TEST(TextLayer, LeavesOutWordsThatCannotBeFitted) {
    const std::vector<PlacedWord> words = {{"", {0, 0}, {10, 0}, {0, 10}},
                                           {"flat", {0, 0}, {10, 0}, {0, 0}},
                                           {"kept", {0, 0}, {10, 0}, {0, 10}}};
    const std::string content = text_layer_content(words);
    EXPECT_EQ(content.find("(flat)"), std::string::npos);
    EXPECT_NE(content.find("(kept)"), std::string::npos);
    EXPECT_EQ(text_layer_content({}), std::string(kStart) + std::string(kEnd));
}

TEST(TextLayer, WritesCharactersWinAnsiLacksAsQuestionMarks) {
    const std::string line = one_word({"a\u4e2db", {0, 0}, {10, 0}, {0, 10}});
    EXPECT_NE(line.find("(a?b) Tj"), std::string::npos) << line;
}

TEST(TextLayer, WritesNumbersWithFourDecimalsAtMost) {
    const std::vector<std::pair<double, std::string>> cases = {
        {-0.00001, "0"}, {12.5, "12.5"}, {-3.25, "-3.25"}, {1e-10, "0"},
        {2.00004, "2"},  {-0.00004, "0"}, {7, "7"},        {0.12346, "0.1235"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(layer_number(value), text) << value;
}

}  // namespace
}  // namespace folionix::ocr
