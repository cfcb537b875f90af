/*
 * Checks the arithmetic behind marking an area in the page view: the scale and pixel box of a
 * snapshot, the zoom that follows a marquee click or drag, and the page-size text near the lower
 * left corner. The snapshot and tip functions are judged by what they return, whereas marquee_zoom
 * changes the tab it is given, so each of its cases sets up a fresh DocumentTab first.
 */
#include <gtest/gtest.h>

#include "page_fixtures.hpp"
#include "ui/canvas/area_request.hpp"
#include "ui/canvas/page_view_tips.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(Snapshot, ScaleFollowsZoomWithinItsLimits) {
    // The result is the first value times the zoom, held between 0.5 and 8: 1 × 0.1 is raised to
    // 0.5.
    EXPECT_FLOAT_EQ(snapshot_scale(2.0f, 1), 2);
    EXPECT_FLOAT_EQ(snapshot_scale(2.0f, 10), 8);  // not 20
    EXPECT_FLOAT_EQ(snapshot_scale(1.0f, 0.1f), 0.5f);
    EXPECT_FLOAT_EQ(snapshot_scale(std::nullopt, 1.5f), 3);  // no interface: 2 pixels per point
}

TEST(Snapshot, PixelsOfTheAreaAndItsLimits) {
    const auto pixels = snapshot_pixels({{10.3f, 20.7f}, {110.3f, 70.7f}}, 2);
    ASSERT_TRUE(pixels);
    // The corner is rounded down: 10.3 × 2 = 20.6 gives 20, where rounding to nearest would give
    // 21.
    EXPECT_EQ(pixels->x, 20);
    EXPECT_EQ(pixels->y, 41);
    EXPECT_EQ(pixels->width, 200u);
    EXPECT_EQ(pixels->height, 100u);
    EXPECT_EQ(snapshot_pixels({{0, 0}, {0.01f, 0.01f}}, 1)->width, 1u);
    // 8,000 × 8,001 pixels is past the 64,000,000 limit; 8,000 × 8,000 is not.
    EXPECT_TRUE(snapshot_pixels({{0, 0}, {1000, 1000}}, 8));
    // 1000.1 × 8 = 8000.8 counts as 8,001 rows, which makes 64,008,000 pixels.
    const auto big = snapshot_pixels({{0, 0}, {1000, 1000.1f}}, 8);
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error(), "the area is too large at this zoom");
    // One side below 2 is enough to refuse the area; exactly 2 passes.
    EXPECT_TRUE(snapshot_too_small({{0, 0}, {1.5f, 100}}));
    EXPECT_FALSE(snapshot_too_small({{0, 0}, {2, 2}}));
}

TEST(MarqueeZoom, ClicksAndThinDragsStepTheZoomLargeDragsFillTheView) {
    const auto pages = testing::pages(3);
    struct Case {
        float zoom;
        ScreenRect rect;
        float want;
    };
    const Case cases[] = {
        {50, {{100, 100}, {100, 100}}, 64},   // a click at 50 stops at 64, not 75
        {1, {{100, 100}, {100, 100}}, 1.5f},  // a click at 1 gives 1.5
        {1, {{100, 100}, {105, 400}}, 1.5f},  // 5 × 300: too thin to fit
    };
    for (const Case& c : cases) {
        DocumentTab tab(1, pages, {});
        tab.view_rect = {{0, 0}, {800, 600}};
        tab.zoom = c.zoom;
        tab.fit_mode = FitMode::Manual;
        tab.page_rects = {{0, {{0, 0}, {600, 800}}}};
        marquee_zoom(tab, c.rect);
        EXPECT_FLOAT_EQ(tab.zoom, c.want) << c.zoom;
        EXPECT_TRUE(tab.zoom_anchor) << "the click point stays in place";
    }
    DocumentTab tab(1, pages, {});
    tab.view_rect = {{0, 0}, {800, 600}};
    tab.fit_mode = FitMode::Manual;
    tab.page_rects = {{0, {{0, 0}, {600, 800}}}};
    // Both sides ask for the same factor, 800 / 200 and 600 / 150.
    marquee_zoom(tab, {{100, 100}, {300, 250}});
    EXPECT_FLOAT_EQ(tab.zoom, 4);  // the 200 × 150 rectangle fills the 800 × 600 view
}

TEST(PageSizeTip, ShownInTheLowerLeftQuarterInTheChosenUnit) {
    const auto pages = testing::pages(2, 612, 792);
    const ScreenRect view{{100, 100}, {900, 700}};
    const ScreenPoint lower_left{150, 650};
    // A point is 1/72 inch: 612 / 72 = 8.5 inches, and 8.5 × 25.4 = 215.9 mm.
    const std::pair<std::uint8_t, std::string_view> units[] = {
        {0, "8.50 \u00D7 11.00 in"}, {1, "215.9 \u00D7 279.4 mm"},
        {2, "21.59 \u00D7 27.94 cm"}, {3, "612.0 \u00D7 792.0 pt"}};
    for (const auto& [unit, text] : units) {
        EXPECT_EQ(page_size_tip(1, pages, true, view, lower_left, unit), text);
    }
    // The quarter spans x from 100 to 500 and y from 400 to 700. The last two points lie exactly
    // on its inner borders, which do not count.
    for (const ScreenPoint p : {ScreenPoint{150, 300}, ScreenPoint{600, 650}, ScreenPoint{500, 650},
                                ScreenPoint{150, 400}}) {
        EXPECT_FALSE(page_size_tip(0, pages, true, view, p, 0)) << p.x << "," << p.y;
    }
    EXPECT_TRUE(page_size_tip(0, pages, true, view, ScreenPoint{100, 700}, 0));  // edges count
    EXPECT_FALSE(page_size_tip(0, pages, false, view, lower_left, 0));
    EXPECT_FALSE(page_size_tip(2, pages, true, view, lower_left, 0));
    EXPECT_FALSE(page_size_tip(0, pages, true, view, std::nullopt, 0));
}

}  // namespace
}  // namespace folionix::ui::canvas
