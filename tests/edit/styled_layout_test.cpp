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
    const StyledLayout layout(document, text, styled, placements, request, fonts, producer, wide);
    const std::size_t all[] = {0, 1, 2, 3};
    const auto width = layout.measure(all);
    ASSERT_TRUE(width) << width.error().to_string();
    EXPECT_EQ(*width, 0);
}

}  // namespace
}  // namespace folionix::edit::styled
