#include <gtest/gtest.h>

#include <cmath>

#include "ui/canvas/scroll_motion.hpp"

namespace folionix::ui::canvas {
namespace {

TEST(ScrollOutcome, PageEdgeOfOnePageLayouts) {
    struct Case {
        bool continuous;
        float offset, content, viewport;
        std::optional<bool> top, bottom;  // none: no record
    };
    const Case cases[] = {
        {false, 10, 2000, 800, true, false},   // 10 points down still counts as the top
        {false, 16, 2000, 800, false, false},  // 16 does not
        {false, 1199.5f, 2000, 800, false, true},
        {false, 0, 500, 800, true, true},  // shorter than the view: both edges at once
        {true, 0, 2000, 800, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto edge = page_edge_after_scroll(c.continuous, 3, c.offset, c.content, c.viewport);
        ASSERT_EQ(edge.has_value(), c.top.has_value()) << c.offset;
        if (!edge) continue;
        EXPECT_EQ(edge->page, 3u);
        EXPECT_EQ(edge->at_top, *c.top) << c.offset;
        EXPECT_EQ(edge->at_bottom, *c.bottom) << c.offset;
    }
    EXPECT_FALSE(page_edge_after_scroll(false, std::nullopt, 0, 100, 100));
}

TEST(ScrollOutcome, SmallStepsNeverOpenTheSettleWindowLargerOnesDo) {
    double settle = 0;
    FlingState fling;
    MotionOutcome out = track_motion(settle, fling, {0, 11.5f}, {0, 10}, {}, 5);
    EXPECT_EQ(settle, 0);
    EXPECT_FALSE(out.repaint_after);
    out = track_motion(settle, fling, {0, 13}, {0, 10}, {}, 5);
    EXPECT_DOUBLE_EQ(settle, 5.25);
    ASSERT_TRUE(out.repaint_after);
    EXPECT_DOUBLE_EQ(*out.repaint_after, 0.28);
}

TEST(ScrollOutcome, AFlingAgainstTheEndStopsOnItsSecondStillFrame) {
    double settle = 0;
    FlingState fling;
    fling.velocity = {0, 900};
    track_motion(settle, fling, {0, 10}, {0, 5}, {0, 5}, 1);  // it moved
    EXPECT_EQ(fling.stuck_frames, 0);
    track_motion(settle, fling, {0, 10}, {0, 10}, {0, 5}, 1);  // first still frame
    EXPECT_TRUE(fling.moving());
    EXPECT_EQ(fling.stuck_frames, 1);
    track_motion(settle, fling, {0, 10}, {0, 10}, {0, 5}, 1);
    EXPECT_FALSE(fling.moving());
    EXPECT_EQ(fling.stuck_frames, 0);
}

TEST(Fling, VelocityFromRecentSamplesCappedAndRefusedWhenStaleOrSlow) {
    FlingState fling;
    // 9000 points a second over the last 0.04 s: capped to 8000.
    push_fling_sample(fling, 1.00, {0, 90});
    push_fling_sample(fling, 1.02, {0, 180});
    push_fling_sample(fling, 1.04, {0, 180});
    auto v = fling_velocity_at_end(fling, 1.05);
    ASSERT_TRUE(v);
    EXPECT_NEAR(v->y, 8000, 0.5);
    EXPECT_TRUE(fling.samples.empty());

    // The gesture ended more than 0.05 s after its last move.
    push_fling_sample(fling, 2.00, {0, 50});
    push_fling_sample(fling, 2.02, {0, 50});
    EXPECT_FALSE(fling_velocity_at_end(fling, 2.08));

    // Too slow, and a single sample.
    push_fling_sample(fling, 3.00, {0, 1});
    push_fling_sample(fling, 3.02, {0, 1});
    EXPECT_FALSE(fling_velocity_at_end(fling, 3.03));
    push_fling_sample(fling, 4.00, {0, 100});
    EXPECT_FALSE(fling_velocity_at_end(fling, 4.01));
}

TEST(Fling, DecaysAndEndsBelowTenPointsASecondOrAfterAPause) {
    FlingState fling;
    fling.velocity = {0, 8000};
    fling.last_step = 0;
    double now = 0;
    float travelled = 0;
    int frames = 0;
    while (fling.moving() && frames < 1000) {
        now += 1.0 / 60;
        travelled += fling_step(fling, now).y;
        ++frames;
    }
    EXPECT_FALSE(fling.moving());
    // The whole glide of an exponential decay: v × 0.35, less the tail cut below 10.
    EXPECT_NEAR(travelled, 8000 * 0.35, 5);
    fling.velocity = {0, 500};
    fling.last_step = now;
    EXPECT_EQ(fling_step(fling, now + 0.2).y, 0);  // a pause ends it
    EXPECT_FALSE(fling.moving());
}

TEST(EdgeAutoScroll, SpeedGrowsTowardsAndPastTheEdgeOnlyNearIt) {
    const ScreenRect view{{0, 100}, {800, 700}};
    EXPECT_EQ(edge_auto_scroll(view, {400, 400}, 1.0 / 60), (ScreenPoint{0, 0}));
    // 16 points inside the bottom edge: b = 0.5, speed 0.25 × 700 × dt downwards.
    const ScreenPoint near_bottom = edge_auto_scroll(view, {400, 684}, 0.02);
    EXPECT_NEAR(near_bottom.y, 0.25f * 700 * 0.02f, 1e-4);
    // Beyond the edge the factor stops at 1.5; past the grown band nothing happens.
    EXPECT_NEAR(edge_auto_scroll(view, {400, 731}, 0.02).y, 2.25f * 700 * 0.02f, 1e-3);
    EXPECT_EQ(edge_auto_scroll(view, {400, 733}, 0.02).y, 0);
    // Near the top the view scrolls back; a long frame counts as 0.05 s.
    EXPECT_NEAR(edge_auto_scroll(view, {400, 100}, 1.0).y, -700 * 0.05f, 1e-3);
    // A view shorter than 64 points does not scroll on that axis.
    EXPECT_EQ(edge_auto_scroll({{0, 0}, {800, 60}}, {400, 59}, 0.02).y, 0);
    EXPECT_EQ(edge_auto_scroll(view, {NAN, 684}, 0.02), (ScreenPoint{0, 0}));
}

TEST(TextDragScroll, OnlyTheThirtyPointBandsOfATallEnoughViewScroll) {
    const ScreenRect view{{0, 100}, {800, 700}};
    const struct {
        ScreenRect visible;
        float y;
        double step;
        float expected;
    } cases[] = {
        {view, 680, 0.05, 10},      // 10 points into the lower band: 200 points a second
        {view, 680, 0.02, 4},
        {view, 680, 1.0, 10},       // a long frame counts as 0.05 s
        {view, 680, -0.1, 0},       // a clock going back scrolls nothing
        {view, 670, 0.05, 0},       // the band's own edge
        {view, 669, 0.05, 0},       // 31 points from the bottom
        {view, 780, 0.05, 110},     // below the view the depth keeps growing
        {view, 120, 0.05, -10},     // the upper band scrolls back
        {view, 400, 0.05, 0},
        {{{0, 0}, {800, 119}}, 100, 0.05, 0},  // under 120 points high: never
        {{{0, 0}, {800, 120}}, 100, 0.05, 10},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(text_drag_scroll(c.visible, ScreenPoint{400, c.y}, c.step), c.expected, 1e-3)
            << c.y << " at " << c.step << " in a view of " << c.visible.max.y - c.visible.min.y;
    }
    EXPECT_EQ(text_drag_scroll(view, std::nullopt, 0.05), 0);
    EXPECT_EQ(text_drag_scroll(view, ScreenPoint{400, NAN}, 0.05), 0);
    EXPECT_EQ(text_drag_scroll(view, ScreenPoint{400, 680}, NAN), 0);
    // A pointer flung far away scrolls by a bounded amount.
    EXPECT_NEAR(text_drag_scroll(view, ScreenPoint{400, 1e12f}, 0.05), 1e6f, 1);
}

}  // namespace
}  // namespace folionix::ui::canvas
