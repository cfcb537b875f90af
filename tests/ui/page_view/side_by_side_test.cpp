#include <gtest/gtest.h>

#include <cmath>

#include "ui/compare/side_by_side.hpp"

namespace folionix::ui::compare {
namespace {

using canvas::ScreenPoint;
using canvas::ScreenRect;

TEST(SideBySide, HalvesAreEqualWithOnePointBetween) {
    const Halves wide = split_halves(ScreenRect{{100, 10}, {901, 500}});
    EXPECT_FLOAT_EQ(wide.left.min.x, 100);
    EXPECT_FLOAT_EQ(wide.left.max.x, 500);
    EXPECT_FLOAT_EQ(wide.right.min.x, 501);
    EXPECT_FLOAT_EQ(wide.right.max.x, 901);
    EXPECT_FLOAT_EQ(wide.divider_x, 500);
    EXPECT_FLOAT_EQ(wide.right.max.y, 500);
    // Two points wide: each half keeps one point, the right one reaching past the area.
    const Halves narrow = split_halves(ScreenRect{{0, 0}, {2, 10}});
    EXPECT_FLOAT_EQ(narrow.left.max.x, 1);
    EXPECT_FLOAT_EQ(narrow.right.min.x, 2);
    EXPECT_FLOAT_EQ(narrow.right.max.x, 3);
}

TEST(SideBySide, ThePointerChoosesTheLeadingHalf) {
    const Halves h = split_halves(ScreenRect{{0, 0}, {801, 600}});
    EXPECT_EQ(leading_half(h, ScreenPoint{10, 10}, 1), 0u);
    EXPECT_EQ(leading_half(h, ScreenPoint{400, 10}, 1), 0u) << "the left edge counts";
    EXPECT_EQ(leading_half(h, ScreenPoint{401, 10}, 0), 1u);
    // Outside both (over a side panel, or no pointer at all): the last leader stays.
    EXPECT_EQ(leading_half(h, ScreenPoint{900, 10}, 0), 0u);
    EXPECT_EQ(leading_half(h, ScreenPoint{100, 700}, 1), 1u);
    EXPECT_EQ(leading_half(h, std::nullopt, 0), 0u);
}

TEST(SideBySide, FollowerTakesDifferingSettingsAndScrollsAfterTheLeader) {
    const ViewSettings base;
    EXPECT_FALSE(settings_differ(base, base));
    ViewSettings zoomed = base;
    zoomed.zoom = 1.5f;
    EXPECT_TRUE(settings_differ(zoomed, base));
    ViewSettings turned = base;
    turned.rotation = 90;
    EXPECT_TRUE(settings_differ(turned, base));
    ViewSettings broken = base;
    broken.zoom = NAN;
    EXPECT_TRUE(settings_differ(broken, broken)) << "NaN never equals itself";

    // The leader moved and the follower is elsewhere: follow.
    EXPECT_EQ(follow_scroll({0, 300}, {0, 0}, {0, 0}), (ScreenPoint{0, 300}));
    // The leader did not move (or moved less than half a point): nothing.
    EXPECT_FALSE(follow_scroll({0, 300}, {0, 300.4f}, {0, 0}));
    // The follower is already there.
    EXPECT_FALSE(follow_scroll({0, 300}, {0, 0}, {0.3f, 300.3f}));
}

}  // namespace
}  // namespace folionix::ui::compare
