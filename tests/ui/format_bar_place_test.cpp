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
        {"no margin beside: above", {{100, 200}, {700, 300}},
         {{{100, 170}, {700, 190}}, {{100, 310}, {700, 330}}}, {100, 156}},
        {"no room above in the view", {{100, 20}, {400, 120}}, {}, {100, 128}},
        {"no room below and a title above: beside", {{100, 200}, {400, 590}}, {title_wide}, {408, 200}},
    };
    for (const Case& c : cases) {
        const ScreenPoint at = format_bar_corner(c.outline, 200, 36, 8, view, c.around);
        EXPECT_EQ(at.x, c.corner.x) << c.what;
        EXPECT_EQ(at.y, c.corner.y) << c.what;
    }
}

}  // namespace
}  // namespace folionix::ui::canvas
