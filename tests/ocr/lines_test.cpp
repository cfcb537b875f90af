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

}  // namespace
}  // namespace folionix::ocr
