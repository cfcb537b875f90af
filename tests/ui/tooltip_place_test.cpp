/*
 * Checks where a tooltip's rectangle lands by giving tooltip_rect plain numbers, with nothing
 * drawn. One test walks a table of items near the window's edges, the other passes an extra
 * rectangle to keep clear of. Both use a 1024 by 700 window and a gap of 6, so the expected
 * corners can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "ui/widgets/tooltip.hpp"

namespace folionix::ui::widgets {
namespace {

TEST(TooltipRect, BesideItsItemInsideTheWindow) {
    const TipRect window{0, 0, 1024, 700};
    struct Case {
        const char* what;
        TipRect item;
        float width, height;
        TipRect tip;
    };
    // With room, the tip starts at the item's left edge, a gap below it: 130 + 6 = 136. Placed on
    // the left, it ends a gap before the item: 990 - 6 - 150 = 834.
    const Case cases[] = {
        {"room below", {100, 100, 130, 130}, 120, 30, {100, 136, 220, 166}},
        {"at the bottom edge: above", {100, 660, 130, 690}, 120, 30, {100, 624, 220, 654}},
        {"a rail button at the right edge: on its left",
         {990, 300, 1020, 330},
         150,
         30,
         {834, 300, 984, 330}},
        {"a rail button at the bottom corner: on its left, slid up",
         {990, 680, 1020, 700},
         150,
         40,
         {834, 660, 984, 700}},
        {"too wide for the room left of a right-edge item: below, slid left",
         {900, 300, 1020, 330},
         1000,
         30,
         {24, 336, 1024, 366}},
        {"larger than the window: from its top-left", {10, 10, 20, 20}, 2000, 30, {0, 0, 2000, 30}},
    };
    for (const Case& c : cases) {
        const TipRect at = tooltip_rect(c.item, c.width, c.height, window, 6);
        EXPECT_EQ(at.x0, c.tip.x0) << c.what;
        EXPECT_EQ(at.y0, c.tip.y0) << c.what;
        EXPECT_EQ(at.x1, c.tip.x1) << c.what;
        EXPECT_EQ(at.y1, c.tip.y1) << c.what;
    }
}

// A bar's button above an open paragraph: its tip goes above the button, off the paragraph, and
// below it only when there is no other room.
TEST(TooltipRect, KeepsClearOfTheRectangleItIsToldOf) {
    const TipRect window{0, 0, 1024, 700};
    const TipRect button{100, 100, 126, 126};
    const TipRect paragraph{90, 140, 600, 300};
    // Below the button the tip would span 132 to 156 and cover the paragraph from 140 on, so it
    // ends a gap above: 100 - 6 = 94.
    const TipRect above = tooltip_rect(button, 60, 24, window, 6, &paragraph);
    EXPECT_EQ(above.y0, 70);
    EXPECT_EQ(above.y1, 94);
    const TipRect tall{0, 30, 1024, 700};
    // Above this button a tip would start at 0 - 6 - 24 = -30, and 1000 wide fits on neither side.
    const TipRect top_button{100, 0, 126, 26};
    // Nothing fits clear of it: the usual place.
    const TipRect below = tooltip_rect(top_button, 1000, 24, window, 6, &tall);
    EXPECT_EQ(below.y0, 32);
}

}  // namespace
}  // namespace folionix::ui::widgets
