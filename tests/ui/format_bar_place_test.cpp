#include <gtest/gtest.h>

#include <vector>

#include "ui/canvas/overlays/format_bar_place.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(FormatBarPlace, AboveUnlessThatCoversAnotherParagraphOrLeavesTheView) {
    const ScreenRect view{{0, 0}, {800, 600}};
    const ScreenRect paragraph{{100, 200}, {400, 300}};  // the bar is 200 by 36, 8 off it
    const ScreenRect heading_left{{100, 170}, {160, 190}};
    const ScreenRect title_wide{{100, 170}, {400, 190}};
    const ScreenRect next_close{{100, 310}, {400, 330}};
    const ScreenRect other_column{{500, 160}, {700, 195}};
    struct Case {
        const char* what;
        ScreenRect outline;
        std::vector<ScreenRect> around;
        ScreenPoint corner;
        bool upright = false;
    };
    const Case cases[] = {
        {"room above", paragraph, {}, {100, 156}},
        {"a paragraph of another column beside the place", paragraph, {other_column}, {100, 156}},
        {"a short heading just above: its right end", paragraph, {heading_left}, {200, 156}},
        {"a wide title just above: below", paragraph, {title_wide}, {100, 308}},
        // Body text close above and below: the margin beside the paragraph's top.
        {"every place covers one: on the right", paragraph, {title_wide, next_close}, {408, 200}},
        {"every place and the right margin cover one: on the left", {{300, 200}, {600, 300}},
         {{{300, 170}, {600, 190}}, {{300, 310}, {600, 330}}, {{610, 180}, {800, 260}}}, {92, 200}},
        // A margin too narrow for the row holds the buttons in a column, clear of the lines
        // above and below (a browser page at a small zoom).
        {"a narrow margin beside: upright on the right", {{100, 200}, {700, 300}},
         {{{100, 170}, {700, 190}}, {{100, 310}, {700, 330}}}, {708, 200}, true},
        {"a narrow margin on the left only: upright there", {{60, 200}, {770, 300}},
         {{{60, 170}, {770, 190}}, {{60, 310}, {770, 330}}}, {16, 200}, true},
        // No margin beside at all (a column zoomed in): above the line above, clear of text,
        // rather than over it; else below the line below.
        {"no margin beside at all: above the line above", {{20, 200}, {780, 300}},
         {{{20, 170}, {780, 190}}, {{20, 310}, {780, 330}}}, {20, 126}},
        {"lines up to the view's top: below the line below", {{20, 200}, {780, 300}},
         {{{20, 0}, {780, 190}}, {{20, 310}, {780, 330}}}, {20, 338}},
        {"text all over: above, over the line next to it", {{20, 200}, {780, 300}},
         {{{20, 0}, {780, 190}}, {{20, 310}, {780, 600}}}, {20, 156}},
        {"no room above in the view", {{100, 20}, {400, 120}}, {}, {100, 128}},
        {"no room below and a title above: beside", {{100, 200}, {400, 590}}, {title_wide}, {408, 200}},
        // A paragraph zoomed past the view's sides: the bar stays over the view, not the panels.
        {"a paragraph reaching past the left edge", {{-300, 200}, {500, 300}}, {}, {0, 156}},
        {"a paragraph reaching past the right edge, title above", {{700, 200}, {1400, 300}},
         {{{700, 170}, {1400, 190}}}, {600, 308}},
    };
    for (const Case& c : cases) {
        const FormatBarPlace at = format_bar_place(c.outline, 200, 36, 8, view, c.around);
        EXPECT_EQ(at.corner.x, c.corner.x) << c.what;
        EXPECT_EQ(at.corner.y, c.corner.y) << c.what;
        EXPECT_EQ(at.upright, c.upright) << c.what;
    }
}

}  // namespace
}  // namespace folionix::ui::canvas
