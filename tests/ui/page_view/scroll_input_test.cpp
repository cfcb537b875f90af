/*
 * Checks the arithmetic between input and view: wheel steps become scroll amounts, a pending
 * scroll or zoom anchor becomes an offset, visible heights pick the current page, and a change of
 * zoom starts a settling time. DocumentTab carries state from call to call, such as the run of
 * quick wheel steps, so the order of calls and the times passed in matter. A scroll target is used
 * up by the call that answers it.
 */
#include <gtest/gtest.h>

#include "page_fixtures.hpp"
#include "ui/canvas/page_canvas.hpp"
#include "ui/canvas/scroll_input.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(WheelInput, AccelerationGrowsWithQuickStepsAndStartsOverOnAPauseOrTurn) {
    DocumentTab tab;
    const WheelInput down{0, 1, false, false};
    double now = 10;
    WheelAmounts amounts;
    for (int step = 0; step < 14; ++step) {
        amounts = wheel_amounts(tab, std::span(&down, 1), 40, now);
        now += 0.05;
    }
    // The fourteenth quick step has the largest extra factor, 5.
    EXPECT_FLOAT_EQ(amounts.y, 40);
    EXPECT_FLOAT_EQ(amounts.extra_y, 200);
    // The last quick step ran at 10.65 and now stands at 10.70, so the gap here is 0.36 s, long
    // enough to count as a pause.
    amounts = wheel_amounts(tab, std::span(&down, 1), 40, now + 0.31);
    EXPECT_FLOAT_EQ(amounts.extra_y, 0);
    const WheelInput up{0, -1, false, false};
    // This step comes only 0.01 s before the upward one, so no pause lies between them and the
    // turn has to start the count over.
    wheel_amounts(tab, std::span(&down, 1), 40, now + 0.35);
    amounts = wheel_amounts(tab, std::span(&up, 1), 40, now + 0.36);
    EXPECT_FLOAT_EQ(amounts.extra_y, 0);
    EXPECT_FLOAT_EQ(amounts.y, -40);
}

TEST(WheelInput, ShiftScrollsSidewaysCtrlIsLeftToZoomAndSumsAreBounded) {
    DocumentTab tab;
    // Shift sends its two lines to x, 2 x 40 = 80. The five lines with ctrl show up in neither
    // sum, which leaves y to the huge last event.
    const WheelInput events[] = {{0, 2, false, true}, {0, 5, true, false}, {0, 1e9f, false, false}};
    const WheelAmounts amounts = wheel_amounts(tab, events, 0, 1);
    EXPECT_FLOAT_EQ(amounts.x, 80);  // no line height given: 40 points a line
    EXPECT_FLOAT_EQ(amounts.y, 400);  // ten lines at most per event
    EXPECT_FLOAT_EQ(wheel_extra_factor(13), 5);
    EXPECT_FLOAT_EQ(wheel_extra_factor(17), 5);
}

// Pages are 600 wide and 800 high with gaps of 14, so page i spans 28 + 814i to 828 + 814i; page 1
// starts at 842.
PageLayout column(std::size_t pages) {
    PageLayout layout;
    layout.content_width = 1000;
    float y = 28;
    for (std::size_t i = 0; i < pages; ++i) {
        layout.page_rects.push_back({{200, y}, {800, y + 800}});
        y += 814;
    }
    layout.shown_height = y + 14;
    return layout;
}

TEST(ScrollTarget, GoToPageKeepsAFullyShownPageInPlaceAndCentresOtherwise) {
    const PageLayout layout = column(5);
    DocumentTab tab;
    tab.pending_scroll = PendingScroll{2, 0};
    ScrollOffset offset = scroll_target(tab, layout, {100, 0}, {900, 600});
    EXPECT_FALSE(offset.x);  // 130..870 already lies inside 100..1000
    ASSERT_TRUE(offset.y);
    EXPECT_FLOAT_EQ(*offset.y, 28 + 2 * 814 - 14);
    EXPECT_FALSE(tab.pending_scroll);

    tab.pending_scroll = PendingScroll{1, 0};  // partly scrolled out sideways: centred
    // The view now shows 200..1100, which cuts off the margin starting at 130. Centring the page's
    // middle, 500, in a width of 900 gives 50.
    offset = scroll_target(tab, layout, {200, 0}, {900, 600});
    ASSERT_TRUE(offset.x);
    EXPECT_FLOAT_EQ(*offset.x, 50);

    tab.pending_scroll = PendingScroll{9, 1};  // past the end: the last page, its end
    // With its margins the page is 740 wide and cannot fit in 700; centring would give 150 and
    // hide part of the left margin.
    offset = scroll_target(tab, layout, {0, 0}, {700, 600});
    ASSERT_TRUE(offset.x);
    EXPECT_FLOAT_EQ(*offset.x, 130);  // the nearest offset that shows the page's left margin
    EXPECT_FLOAT_EQ(*offset.y, layout.shown_height - 600);  // clamped to the end
}

TEST(ScrollTarget, ZoomAnchorKeepsThePagePointUnderTheViewPoint) {
    const PageLayout layout = column(3);
    DocumentTab tab;
    // The anchor is the point (500, 1042) of the content: half of 600 past 200, and a quarter of
    // 800 past 842. Both resulting offsets lie within the scroll range, so no clamping hides an
    // error.
    tab.zoom_anchor = ZoomAnchor{1, {0.5f, 0.25f}, {300, 100}};
    const ScrollOffset offset = scroll_target(tab, layout, {0, 0}, {600, 600});
    EXPECT_FLOAT_EQ(*offset.x, 500 - 300);
    EXPECT_FLOAT_EQ(*offset.y, 842 + 200 - 100);
    EXPECT_FALSE(tab.zoom_anchor);
}

TEST(PageCanvas, CurrentPageFollowsTheMostVisiblePageUnlessItIsFullyShown) {
    struct Case {
        std::optional<std::uint64_t> pressed;
        std::optional<std::uint64_t> most;
        float best;
        // The height of the current page that is in view, then its whole height; empty when none
        // of it shows.
        std::optional<std::pair<float, float>> current;
        std::uint64_t expected;
    };
    const Case cases[] = {
        {std::nullopt, 4, 500, std::pair{100.0f, 800.0f}, 4},  // mostly scrolled away
        {std::nullopt, 4, 500, std::pair{499.8f, 800.0f}, 2},  // as visible as the best
        {std::nullopt, 4, 500, std::pair{300.0f, 300.0f}, 2},  // a short page shown whole
        {3, 4, 500, std::pair{100.0f, 800.0f}, 3},             // a press wins
        {std::nullopt, std::nullopt, -1, std::nullopt, 2},     // nothing visible: unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(followed_page(2, c.pressed, c.most, c.best, c.current), c.expected);
    }
}

TEST(RenderScale, AChangeStartsTheSettlingExceptOnTheFirstFrame) {
    DocumentTab tab;
    tab.zoom = 1;
    EXPECT_FALSE(update_render_scale(tab, 1, 5));
    EXPECT_EQ(tab.render_settle_time, 0);
    EXPECT_FALSE(update_render_scale(tab, 1, 6));
    tab.zoom = 2;
    EXPECT_TRUE(update_render_scale(tab, 1, 7));
    EXPECT_DOUBLE_EQ(tab.render_settle_time, 7 + zoom_settle_seconds);
    EXPECT_EQ(tab.current_render_key, render_key_for(2 * points_to_screen));
}

TEST(RenderScale, AnyMoveBeyondOneStepOfPrecisionSettlesAgain) {
    struct Case {
        const char* what;
        float zoom;
        bool settles;
    };
    // From zoom 1: each case is one frame after the one before.
    const Case cases[] = {
        {"the same zoom", 1.0f, false},
        {"less than a render key's step", 1.000001f, true},
        {"held there", 1.000001f, false},
        {"back", 1.0f, true},
    };
    // If the two zooms had different keys, a settling decided by the key alone would pass the
    // second case too.
    ASSERT_EQ(render_key_for(points_to_screen), render_key_for(1.000001f * points_to_screen))
        << "the case must stay within one key";
    DocumentTab tab;
    tab.zoom = 1;
    // The first frame only records the scale, so the first case below is compared with zoom 1.
    update_render_scale(tab, 1, 1);
    double now = 1;
    for (const Case& c : cases) {
        tab.zoom = c.zoom;
        // A frame must last at least zoom_settle_seconds, or the "held there" case would still
        // find the settle time of the frame before it ahead of now.
        now += 1;
        EXPECT_EQ(update_render_scale(tab, 1, now), c.settles) << c.what;
        EXPECT_EQ(tab.render_settle_time > now, c.settles) << c.what;
        EXPECT_EQ(tab.current_render_key, render_key_for(c.zoom * points_to_screen)) << c.what;
    }
}

}  // namespace
}  // namespace folionix::ui::canvas
