/*
 * These tests lay out small lists of pages in views of chosen size and check the zoom, the page
 * rectangles and the scroll anchor that come out. layout_pages returns the rectangles but also
 * writes to the tab it is given: in the fit modes it replaces the zoom, and it may set a zoom
 * anchor. Expected values rest on margins of 70 at each side and 28 above and below, with gaps of
 * 14 between pages.
 */
#include <gtest/gtest.h>

#include <vector>

#include "page_fixtures.hpp"
#include "ui/canvas/page_layout.hpp"

namespace folionix::ui::canvas {
namespace {

using testing::page;
using testing::pages;

// Screen units per page point at zoom 1, so a page 600 points wide is drawn 800 wide.
constexpr float per_point = 4.0f / 3.0f;

TEST(PageLayout, FitZoomByMode) {
    const PageSize letter{600, 800};
    struct Case {
        float view_w, view_h;
        FitMode mode;
        int per_row;
        float expected;
    };
    // The margins come off first: 940 - 140 leaves 800, which a 600-point page fills at zoom 1.
    // Two pages in 954 share 814 - 14, so each gets 400 and the zoom is 0.5. A view of 200 or 239
    // would leave 60 or 99, but the width used never drops below 100.
    const std::vector<Case> cases = {
        {940, 700, FitMode::FitWidth, 1, 800 / (600 * per_point)},
        {954, 700, FitMode::FitWidth, 2, 800 / (600 * per_point * 2)},  // (814 - 14) / 2 pages
        {940, 856, FitMode::FitHeight, 1, 800 / (800 * per_point)},
        {940, 456, FitMode::FitPage, 1, 400 / (800 * per_point)},   // height is tighter
        {200, 900, FitMode::FitWidth, 1, 100 / (600 * per_point)},  // narrow: 100 wide
        {239, 900, FitMode::FitWidth, 1, 100 / (600 * per_point)},
        {940, 700, FitMode::Manual, 1, 3},
        {940, 20, FitMode::FitHeight, 1, 0.08f},  // clamped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.view_w << "x" << c.view_h);
        EXPECT_FLOAT_EQ(fit_zoom(c.view_w, c.view_h, c.mode, letter, c.per_row, 3), c.expected);
    }
    // Manual mode returns the zoom passed in, yet still within limits: 100 comes back as 64.
    EXPECT_EQ(fit_zoom(940, 700, FitMode::Manual, letter, 1, 100), 64);
}

TEST(PageLayout, TwoPageFitWidthLeavesGapAndMargins) {
    DocumentTab tab(1, pages(4), {1, FitMode::FitWidth, true, true, false});
    const PageLayout layout = layout_pages(tab, pages(4), {{0, 0}, {954, 700}});
    ASSERT_EQ(layout.page_rects.size(), 4u);
    EXPECT_FLOAT_EQ(layout.page_rects[0].min.x, 70);
    EXPECT_NEAR(layout.page_rects[1].min.x - layout.page_rects[0].max.x, 14, 1e-3);
    EXPECT_NEAR(954 - layout.page_rects[1].max.x, 70, 1e-3);
    EXPECT_FLOAT_EQ(layout.page_rects[0].min.y, 28);
    EXPECT_EQ(layout.page_rects[2].min.y, layout.page_rects[0].max.y + 14);
    EXPECT_EQ(layout.shown_pages, (std::vector<std::uint64_t>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(layout.shown_height, layout.page_rects[3].max.y + 28);
}

TEST(PageLayout, CoverPageStandsInTheRightHalf) {
    DocumentTab tab(1, pages(3), {1, FitMode::Manual, true, true, false});
    tab.cover_page = true;
    tab.zoom = 0.5f;
    const PageLayout layout = layout_pages(tab, pages(3), {{0, 0}, {1200, 700}});
    EXPECT_FLOAT_EQ(layout.content_width, 1200);
    // Half of the 14 gap lies on each side of the middle, so the cover starts at 607, where a
    // right-hand page of a pair would start.
    EXPECT_FLOAT_EQ(layout.page_rects[0].min.x, 1200 / 2 + 7);
    EXPECT_EQ(layout.page_rects[1].min.y, layout.page_rects[0].max.y + 14);  // own row
    EXPECT_EQ(layout.page_rects[1].min.y, layout.page_rects[2].min.y);

    DocumentTab narrow = tab;
    const PageLayout squeezed = layout_pages(narrow, pages(3), {{0, 0}, {100, 700}});
    // The content widens to the two pages; the cover still starts right of its middle.
    EXPECT_FLOAT_EQ(squeezed.page_rects[0].min.x, std::max(squeezed.content_width / 2 + 7, 70.0f));
}

TEST(PageLayout, SingleViewFitsTheCurrentPageOthersTheLargest) {
    std::vector<engine::PageInfo> list = {page(600, 800), page(300, 400), page(1200, 800)};
    DocumentTab single(1, list, {1, FitMode::FitPage, false, false, false});
    single.current_page = 1;
    // The room is 800 x 800 after margins. Page 1 is 300 x 400 points, so its height decides and
    // the zoom is 1.5.
    layout_pages(single, list, {{0, 0}, {940, 856}});
    EXPECT_FLOAT_EQ(single.zoom, 800 / (400 * per_point));

    DocumentTab continuous(1, list, {1, FitMode::FitPage, false, true, false});
    continuous.current_page = 1;
    layout_pages(continuous, list, {{0, 0}, {940, 856}});
    // In a continuous view the widest page limits the zoom: 1200 points are 1600 units, giving
    // 0.5, although page 1 is current.
    EXPECT_FLOAT_EQ(continuous.zoom, 800 / (1200 * per_point));

    DocumentTab beyond(1, list, {1, FitMode::FitPage, false, false, false});
    // Page 7 does not exist in a list of three, so the fit falls back to the largest page.
    beyond.current_page = 7;
    layout_pages(beyond, list, {{0, 0}, {940, 856}});
    EXPECT_FLOAT_EQ(beyond.zoom, 800 / (1200 * per_point));
}

TEST(PageLayout, TurnedViewExchangesWidthAndHeight) {
    DocumentTab tab(1, pages(1, 600, 800), {1, FitMode::FitWidth, false, true, false});
    tab.view_rotation = 90;
    const PageLayout layout = layout_pages(tab, pages(1, 600, 800), {{0, 0}, {940, 700}});
    // A quarter turn makes the 800-point side the width, so the zoom is 0.75 and the page is drawn
    // 800 x 600.
    EXPECT_FLOAT_EQ(tab.zoom, 800 / (800 * per_point));
    EXPECT_NEAR(layout.page_rects[0].width(), 800, 1e-3);
    EXPECT_NEAR(layout.page_rects[0].height(), 600, 1e-3);
}

TEST(PageLayout, NonContinuousViewShowsTheSpread) {
    DocumentTab tab(1, pages(5), {1, FitMode::FitPage, true, false, false});
    tab.cover_page = true;
    tab.current_page = 4;
    const PageLayout layout = layout_pages(tab, pages(5), {{0, 0}, {1000, 700}});
    // With a cover the spreads are {0}, {1, 2} and {3, 4}, so current page 4 brings page 3 along.
    EXPECT_EQ(layout.spread_pages, (std::vector<std::uint64_t>{3, 4}));
    EXPECT_EQ(layout.shown_pages, layout.spread_pages);
    EXPECT_FLOAT_EQ(layout.shown_top, layout.page_rects[3].min.y - 28);
    EXPECT_FLOAT_EQ(layout.shown_height, layout.page_rects[3].height() + 56);
    EXPECT_TRUE(layout.spread_fits);
}

TEST(PageLayout, ZoomChangeKeepsThePageAtTheTopOfTheView) {
    DocumentTab tab(1, pages(3), {1, FitMode::FitWidth, false, true, false});
    tab.has_laid_out = true;
    tab.view_rect = {{0, 500}, {940, 1200}};
    tab.page_rects = {{0, {{70, 28}, {870, 428}}}, {1, {{70, 442}, {870, 842}}}};
    layout_pages(tab, pages(3), {{0, 0}, {940, 700}});  // zoom 1 -> 1.0 stays: no anchor
    EXPECT_FALSE(tab.zoom_anchor);

    // Width 500 leaves 360 and changes the zoom, so an anchor is taken from the old rectangles.
    // The old view top of 500 lies 58 below the top of page 1 (442), which is 400 high. The anchor
    // is stored as a fraction because the page's size changes with the zoom, and its x is the
    // middle of the new view.
    layout_pages(tab, pages(3), {{0, 0}, {500, 700}});
    ASSERT_TRUE(tab.zoom_anchor);
    EXPECT_EQ(tab.zoom_anchor->page, 1u);
    EXPECT_FLOAT_EQ(tab.zoom_anchor->in_page.y, 58.0f / 400);
    EXPECT_EQ(tab.zoom_anchor->in_view, (ScreenPoint{250, 0}));

    // A waiting scroll request wins over keeping the position.
    DocumentTab jumping = tab;
    jumping.zoom_anchor.reset();
    // Going back to width 940 changes the zoom again, so only the waiting scroll keeps the anchor
    // from being set.
    jumping.pending_scroll = PendingScroll{2, 0};
    layout_pages(jumping, pages(3), {{0, 0}, {940, 700}});
    EXPECT_FALSE(jumping.zoom_anchor);
}

TEST(PageLayout, KeptPositionFallbacks) {
    DocumentTab tab(1, pages(3), {});
    tab.view_rect = {{0, 10}, {800, 600}};
    tab.current_page = 2;
    // Without page rectangles the current page is used, its top placed one margin below the view's
    // top.
    EXPECT_EQ(kept_position(tab, 800), (ZoomAnchor{2, {0.5f, 0}, {400, 28}}));
    tab.page_rects = {{1, {{0, 50}, {10, 90}}}};
    // The page starts at 50 and the view at 10, so the page's top is kept 40 down.
    EXPECT_EQ(kept_position(tab, 800), (ZoomAnchor{1, {0.5f, 0}, {400, 40}}));
    tab.view_rect.min.y = 200;
    // The view's top is now past the page's end at 90, so the fraction is held at 1 instead of
    // (200 - 50) / 40.
    EXPECT_EQ(kept_position(tab, 800), (ZoomAnchor{1, {0.5f, 1}, {400, 0}}));
}

}  // namespace
}  // namespace folionix::ui::canvas
