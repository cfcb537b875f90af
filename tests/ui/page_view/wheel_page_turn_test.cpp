/*
 * Checks when wheel and touchpad input at a page's edge turns the page, and how recent wheel
 * samples are kept. The tests feed a WheelPageTurn events with hand-made times in seconds, so
 * pauses are exact and nothing sleeps. State carries over from one feed to the next, so the order
 * of the calls in a test is part of what it checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/canvas/wheel_page_turn.hpp"

namespace folionix::ui::canvas {
namespace {

using Turn = WheelPageTurn;
using Unit = Turn::Unit;
using Phase = Turn::Phase;

TEST(WheelPageTurn, AWheelNotchAtTheEdgeTurnsAtOnceAndAQuickSecondOneDoesNot) {
    Turn turn;
    EXPECT_EQ(turn.feed(Unit::Lines, -1, Phase::Move, 10.0, true, false), Turn::next);
    // Only 0.05 s after the turn, this notch is swallowed; the one at 11.0 comes 0.95 s later and
    // counts.
    EXPECT_EQ(turn.feed(Unit::Lines, -1, Phase::Move, 10.05, true, false), Turn::none);
    // After a pause the next notch turns again; away from the edge it does not.
    EXPECT_EQ(turn.feed(Unit::Lines, -1, Phase::Move, 11.0, true, false), Turn::next);
    EXPECT_EQ(turn.feed(Unit::Lines, 1, Phase::Move, 12.0, false, false), Turn::none);
    EXPECT_EQ(turn.feed(Unit::Pages, 0.25f, Phase::Move, 13.0, true, false), Turn::previous);
    // Nothing to go by: no turn, and nothing recorded.
    const Turn before = turn;
    EXPECT_EQ(turn.feed(Unit::Lines, -1, Phase::Move, std::nan(""), true, false), Turn::none);
    EXPECT_EQ(turn, before);
    EXPECT_EQ(turn.feed(Unit::Lines, 0, Phase::Move, 14.0, true, false), Turn::none);
}

TEST(WheelPageTurn, SmallPointEventsAccumulateToTheTurnDistance) {
    Turn turn;
    double t = 5;
    int turns = 0;
    // Seven events of 5 points stop at 35; the eighth, below, reaches 40 and turns. The 0.01 s
    // steps keep them close together in time.
    for (int i = 0; i < 7; ++i, t += 0.01) turns += turn.feed(Unit::Points, -5, Phase::Move, t, true, false) != Turn::none;
    EXPECT_EQ(turns, 0);  // 35 points
    EXPECT_EQ(turn.feed(Unit::Points, -5, Phase::Move, t, true, false), Turn::next);
}

TEST(WheelPageTurn, ATouchpadSwipeTurnsAfterFortyPointsAndBackAfterFortyMore) {
    Turn turn;
    double t = 1;
    EXPECT_EQ(turn.feed(Unit::Points, 0, Phase::Start, t, true, false), Turn::none);
    std::uint8_t last = Turn::none;
    for (int i = 0; i < 3; ++i) last = turn.feed(Unit::Points, -15, Phase::Move, t += 0.01, true, false);
    EXPECT_EQ(last, Turn::next);
    EXPECT_EQ(turn.feed(Unit::Points, -30, Phase::Move, t += 0.01, true, false), Turn::none);
    EXPECT_EQ(turn.feed(Unit::Points, 30, Phase::Move, t += 0.01, true, false), Turn::none);
    // The two moves back add up to 60 by themselves. If the 30 points fed forward after the turn
    // had to be undone first, the sum would be 30 and no turn would come.
    EXPECT_EQ(turn.feed(Unit::Points, 30, Phase::Move, t += 0.01, true, false), Turn::previous);
}

TEST(WheelPageTurn, AGestureThatScrolledInsideThePageWaitsForAFreshGesture) {
    Turn turn;
    double t = 1;
    turn.feed(Unit::Points, 0, Phase::Start, t, false, true);
    EXPECT_EQ(turn.feed(Unit::Points, -20, Phase::Move, t += 0.01, false, true), Turn::none);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(turn.feed(Unit::Points, -40, Phase::Move, t += 0.01, true, true), Turn::none);
    turn.feed(Unit::Points, 0, Phase::End, t += 0.01, true, true);
    // Straight after: the same gesture, still blocked.
    turn.feed(Unit::Points, 0, Phase::Start, t += 0.05, true, true);
    // The new Start came 0.05 s after the End, so the block holds although 40 points would be
    // enough. After the 0.5 s pause below, the same 40 points turn the page.
    EXPECT_EQ(turn.feed(Unit::Points, -40, Phase::Move, t += 0.01, true, true), Turn::none);
    turn.feed(Unit::Points, 0, Phase::End, t += 0.01, true, true);
    turn.feed(Unit::Points, 0, Phase::Start, t += 0.5, true, true);
    EXPECT_EQ(turn.feed(Unit::Points, -40, Phase::Move, t += 0.01, true, true), Turn::next);
}

TEST(WheelSamples, KeepTheLastTenthOfASecondAddingEventsOfOneTime) {
    WheelSamples samples;
    samples.add(1.0, 1, 2);
    samples.add(1.0, 1, 2);
    samples.add(1.05, 0, 1);
    samples.add(1.05, std::numeric_limits<float>::infinity(), 1);
    ASSERT_EQ(samples.samples.size(), 2u);
    EXPECT_EQ(samples.samples[0], (WheelSamples::Sample{1.0, 2, 4}));
    // At 1.12 the window reaches back to 1.02, so the sample of 1.0 drops out and 1.05 becomes the
    // first. The infinite event before it left no trace.
    samples.add(1.12, 0, 3);
    ASSERT_EQ(samples.samples.size(), 2u);
    EXPECT_EQ(samples.samples[0].time, 1.05);
}

}  // namespace
}  // namespace folionix::ui::canvas
