#include <gtest/gtest.h>

#include <vector>

#include "ocr/lines.hpp"

namespace folionix::ocr {
namespace {

std::vector<LineChar> spelled(std::string_view text, std::int32_t x = 0) {
    std::vector<LineChar> chars;
    for (char c : text) {
        chars.push_back({std::string(1, c), {x, 10, x + 8, 20}});
        x += 10;
    }
    return chars;
}

TEST(OcrLines, CutsWordsAtSpacesOnlyWithTheirOwnBoxes) {
    // "  Total   12,50 €  ": the euro sign is one character of three bytes.
    std::vector<LineChar> line = spelled("  Total   12,50 ");
    line.push_back({"\u20ac", {160, 8, 168, 22}});
    for (const LineChar& c : spelled("  ", 170)) line.push_back(c);
    const std::vector<OcrWord> words = line_words(line);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], (OcrWord{"Total", {20, 10, 68, 20}}));
    EXPECT_EQ(words[1], (OcrWord{"12,50", {100, 10, 148, 20}}));
    EXPECT_EQ(words[2], (OcrWord{"\u20ac", {160, 8, 168, 22}}));
}

TEST(OcrLines, DropsUnreadableBlankAndWhiteSpaceOnlyLines) {
    std::vector<LineChar> no_break = {{"\u00a0", {0, 0, 5, 5}}, {" ", {}}, {"\u3000", {6, 0, 9, 5}}};
    const std::vector<EngineLine> lines = {std::nullopt, spelled("   "), no_break, spelled("ok")};
    const OcrLines out = collect_lines(lines);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0][0].text, "ok");
    EXPECT_TRUE(collect_lines(std::vector<EngineLine>{std::nullopt}).empty());
}

TEST(OcrLines, WordsOfAnAskewLineShareItsMiddleEdgesAndItsRestJoinsIt) {
    // Each word a step lower than the one before; the engine gives the last one as a line of
    // its own. The line below starts at the left margin and stays a line.
    std::vector<LineChar> askew;
    for (std::int32_t i = 0; i < 4; ++i) {
        if (i > 0) askew.push_back({" ", {}});
        askew.push_back({"w", {i * 20, 10 + 2 * i, i * 20 + 15, 30 + 2 * i}});
    }
    const std::vector<EngineLine> lines = {askew,
                                           std::vector<LineChar>{{"end", {90, 20, 110, 40}}},
                                           std::vector<LineChar>{{"next", {0, 45, 30, 65}}}};
    const OcrLines out = collect_lines(lines);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0].size(), 5u);
    for (const OcrWord& word : out[0]) {
        EXPECT_EQ(word.bbox[1], 14) << word.text;
        EXPECT_EQ(word.bbox[3], 34) << word.text;
    }
    EXPECT_EQ(out[0][4].bbox[0], 90);
    EXPECT_EQ(out[1][0], (OcrWord{"next", {0, 45, 30, 65}}));
}

}  // namespace
}  // namespace folionix::ocr
