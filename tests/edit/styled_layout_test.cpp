// How the styled rewrite measures a line before it writes one.
#include <gtest/gtest.h>

#include "cos/document.hpp"
#include "edit/text/styled_layout.hpp"

namespace folionix::edit::styled {
namespace {

// A character whose font the rewrite's table lacks measures nothing; writing it is what
// refuses ("the paragraph font is missing"), so a line of them is measured, not refused.
TEST(StyledLayoutMeasure, CharactersWhoseFontIsMissingMeasureNothing) {
    const cos::Document document = cos::Document::new_document();
    const std::string text = "ab c";
    const std::vector<StyledRun> styled{StyledRun{TextRun{}, nullptr, 1}};
    std::vector<Placement> placements;
    for (std::size_t i = 0; i < text.size(); ++i)
        placements.push_back(Placement{0, static_cast<char32_t>(text[i]), i, 1, "F9", {}});
    const ParagraphStyle request;
    const StyledFonts fonts;
    const ProducerGaps producer;
    const std::map<std::size_t, double> wide;
    const TextRegion layout(document, text, styled, placements, request, fonts, producer, wide);
    const std::size_t all[] = {0, 1, 2, 3};
    const auto width = layout.layout_run(all);
    ASSERT_TRUE(width) << width.error().to_string();
    EXPECT_EQ(*width, 0);
}

// A line is mixed when any character leaves the first one's run or font, wherever it stands.
TEST(StyledLayoutMeasure, MixedLinesLeaveTheFirstCharactersRunOrFont) {
    const auto at = [](std::size_t run, std::string font) {
        return StyledChar{run, U'a', 0, 1, std::move(font), {}};
    };
    struct Case {
        const char* name;
        std::vector<StyledChar> chars;
        bool mixed;
    };
    const std::vector<Case> cases{
        {"one character", {at(0, "F1")}, false},
        {"one run and font", {at(2, "F1"), at(2, "F1"), at(2, "F1")}, false},
        {"another run", {at(0, "F1"), at(1, "F1")}, true},
        {"another font", {at(0, "F1"), at(0, "F2")}, true},
        {"only the last differs", {at(0, "F1"), at(0, "F1"), at(0, "F10")}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(styled_chars_mixed(c.chars), c.mixed) << c.name;
}

}  // namespace
}  // namespace folionix::edit::styled
