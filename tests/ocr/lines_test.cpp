#include <gtest/gtest.h>

#include <cmath>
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

TEST(OcrLines, DropsBlankAndWhiteSpaceOnlyLines) {
    std::vector<LineChar> no_break = {{"\u00a0", {0, 0, 5, 5}}, {" ", {}}, {"\u3000", {6, 0, 9, 5}}};
    const std::vector<EngineLine> lines = {{}, {spelled("   ")}, {no_break}, {spelled("ok")}};
    const OcrLines out = collect_lines(lines);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0][0].text, "ok");
    EXPECT_TRUE(collect_lines(std::vector<EngineLine>{{}}).empty());
}

LineChar word(std::string text, std::int32_t x, std::int32_t top, std::int32_t bottom) {
    return LineChar{std::move(text), {x, top, x + 40, bottom}};
}

std::vector<LineChar> spaced(std::vector<LineChar> words) {
    std::vector<LineChar> chars;
    for (LineChar& w : words) {
        if (!chars.empty()) chars.push_back({" ", {}});
        chars.push_back(std::move(w));
    }
    return chars;
}

TEST(OcrLines, WordsOfALineShareOneBandOnTheEnginesBaselineAtTheLinesSize) {
    // A line of a page turned about 1.4 degrees: its baseline falls 1 pixel every 40, from
    // y 120 at x 0. Over it, the capitals and ascenders reach 15 pixels (a size of 20); the
    // descenders of "evening" and "nobody" and the x-height of "one" and "sum" tell nothing of
    // the line's size, nor does a stray tall box. Every word stands upright on the baseline at
    // its middle, from the layer face's cap height over it (14.36) to its descender (4.2).
    const auto base = [](float x) { return 120 + x / 40; };
    const auto at = [&](std::string text, std::int32_t x, float rise, float drop) {
        const float centre = static_cast<float>(x) + 20;
        return word(std::move(text), x, static_cast<std::int32_t>(std::lround(base(centre) - rise)),
                    static_cast<std::int32_t>(std::lround(base(centre) + drop)));
    };
    const std::vector<EngineLine> lines = {
        {spaced({at("Tall", 0, 15, 0), at("evening", 60, 10, 4), at("nobody", 120, 15, 4),
                 at("one", 180, 10, 0), at("Bold", 240, 15, 0), at("sum", 300, 10, 0),
                 at("(i)", 360, 25, 6)}),
         std::array<float, 4>{0, 120, 400, 130}, 0},
    };
    const OcrLines out = collect_lines(lines);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), 7u);
    for (const OcrWord& w : out[0]) {
        const float middle = base((w.bbox[0] + w.bbox[2]) / 2);
        EXPECT_NEAR(w.bbox[1], middle - 14.36f, 0.6) << w.text;
        EXPECT_NEAR(w.bbox[3], middle + 4.2f, 0.3) << w.text;
        EXPECT_NEAR(w.bbox[3] - w.bbox[1], out[0][0].bbox[3] - out[0][0].bbox[1], 1e-3) << w.text;
        EXPECT_EQ(w.bbox[2] - w.bbox[0], 40) << w.text;
    }
}

TEST(OcrLines, LinesOfAParagraphShareItsSizeAndParagraphsOfTheBodyThePages) {
    // Level lines whose ascenders reach 28, 30 and 29 pixels over their baselines are one
    // paragraph in the size of its middle line (29 / 0.75), and so is the next paragraph, at 30,
    // near the page's body size. A heading far taller, even in the same paragraph, and a
    // caption far smaller keep their own sizes.
    const auto line = [](std::int32_t y, std::int32_t rise, std::uint32_t paragraph) {
        return EngineLine{spaced({word("Ab", 0, y - rise, y), word("Cd", 60, y - rise, y)}),
                          std::array<float, 4>{0, static_cast<float>(y), 100, static_cast<float>(y)},
                          paragraph};
    };
    const std::vector<EngineLine> lines = {line(60, 50, 0),  line(100, 28, 0), line(140, 30, 0),
                                           line(180, 29, 0), line(240, 30, 1), line(300, 22, 2)};
    const OcrLines out = collect_lines(lines);
    ASSERT_EQ(out.size(), 6u);
    const auto height = [&](std::size_t i) { return out[i][0].bbox[3] - out[i][0].bbox[1]; };
    const auto band = [](float rise) { return rise / 0.75f * 0.928f; };
    EXPECT_NEAR(height(0), band(50), 1e-3);
    for (std::size_t i = 1; i < 5; ++i) EXPECT_NEAR(height(i), band(29), 1e-3) << i;
    EXPECT_NEAR(height(5), band(22), 1e-3);
    for (const auto& words : out) EXPECT_EQ(words[0].bbox[3] - words[1].bbox[3], 0);
}

TEST(OcrLines, TheRestOfALineTheEngineEndedEarlyJoinsIt) {
    // The engine gives the last word of a line as a line of its own, to the right of where the
    // line ends and at its height: it joins the line and stands on its baseline. The line below
    // starts at the left margin and stays a line.
    const std::array<float, 4> level{0, 30, 80, 30};
    const std::vector<EngineLine> lines = {
        {spaced({word("Aw", 0, 16, 30), word("Bw", 20, 16, 30), word("Cw", 40, 16, 30)}), level, 0},
        {{{"End", {90, 18, 110, 32}}}, std::array<float, 4>{90, 32, 110, 32}, 0},
        {{{"Next", {0, 45, 30, 65}}}, std::array<float, 4>{0, 65, 30, 65}, 0}};
    const OcrLines out = collect_lines(lines);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(out[0].size(), 4u);
    EXPECT_EQ(out[0][3].text, "End");
    EXPECT_EQ(out[0][3].bbox[1], out[0][0].bbox[1]);
    EXPECT_EQ(out[0][3].bbox[3], out[0][0].bbox[3]);
    EXPECT_EQ(out[1][0].text, "Next");
}

}  // namespace
}  // namespace folionix::ocr
