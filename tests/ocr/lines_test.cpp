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

TEST(OcrLines, WordsOfALineStandUprightOnItsEdgesAlongThePagesSlope) {
    // A page turned about 1.4 degrees: each line falls 1 pixel every 40. A descender, a tall
    // word and a stray box don't move the line's edges; the two-word line takes the page's
    // slope. Each word keeps its own left and right and stands at the height its line's edges
    // have at its middle, so neighbours sit on one sloped baseline.
    const auto word = [](std::string text, std::int32_t x, std::int32_t top, std::int32_t bottom) {
        return LineChar{std::move(text), {x, top, x + 40, bottom}};
    };
    const std::vector<EngineLine> lines = {
        std::vector<LineChar>{word("one", 0, 100, 120), {" ", {}}, word("gap", 80, 102, 128),
                              {" ", {}}, word("Tall", 160, 96, 124), {" ", {}},
                              word("four", 240, 106, 126), {" ", {}}, word("five", 320, 108, 128)},
        std::vector<LineChar>{word("two", 0, 140, 160), {" ", {}}, word("more", 200, 145, 165)},
    };
    const OcrLines out = collect_lines(lines);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0].size(), 5u);
    for (const auto& line : out) {
        for (const OcrWord& w : line) {
            const float centre = (w.bbox[0] + w.bbox[2]) / 2;
            const float top = (&line == &out[0] ? 99.5f : 139.5f) + centre / 40;
            EXPECT_NEAR(w.bbox[1], top, 0.01) << w.text;
            EXPECT_NEAR(w.bbox[3] - w.bbox[1], 20, 0.01) << w.text;
            EXPECT_EQ(w.bbox[2] - w.bbox[0], 40) << w.text;
        }
    }
}

TEST(OcrLines, WordsOfASteepLineShareItsMiddleEdgesAndItsRestJoinsIt) {
    // Each word a step lower than the one before, too steep for a page scanned a little
    // askew: the words take the line's level middle edges. The engine gives the last one as a
    // line of its own. The line below starts at the left margin and stays a line.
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
