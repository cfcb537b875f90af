/*
 * Checks two steps of field detection on hand-made input: finish_subpath keeps or drops a finished
 * outline, and push_candidate adds a box unless it overlaps an existing one. Both work on vectors
 * passed in by the caller, so the calls in the second test build on each other and their order
 * matters.
 */
#include <gtest/gtest.h>

#include "forms/detection.hpp"

namespace folionix::forms {
namespace {

SubpathShape shape(std::size_t points, bool irregular, std::size_t rules = 0) {
    SubpathShape s;
    for (std::size_t i = 0; i < points; ++i)
        s.points.emplace_back(i, i);
    for (std::size_t i = 0; i < rules; ++i)
        s.rules.push_back({0, 1, 10, 1});
    s.flags[0] = irregular ? 1 : 0;
    return s;
}

TEST(FinishSubpath, KeepsOnlyShapesThatCanBeFields) {
    struct Case {
        SubpathShape current;
        bool kept;
    };
    // Four points are the minimum for a regular outline. An irregular one is dropped even with 20
    // points unless it has a rule, and a rule is enough without any points.
    const Case cases[] = {
        {shape(3, false), false},   {shape(4, false), true},    {shape(20, true), false},
        {shape(20, true, 1), true}, {shape(0, false, 1), true},
    };
    for (const Case& c : cases) {
        SubpathShape current = c.current;
        std::vector<SubpathShape> finished;
        finish_subpath(current, finished);
        EXPECT_EQ(finished.size(), c.kept ? 1u : 0u) << c.current.points.size();
        // The current shape is emptied whether it was kept or dropped, so the next subpath starts
        // from nothing.
        EXPECT_TRUE(current.points.empty() && current.rules.empty() && current.flags[0] == 0);
    }
}

TEST(PushCandidate, OverlapNeedsMoreThanOneUnitBothWays) {
    const std::vector<std::array<double, 4>> widgets{{0, 0, 100, 20}};
    std::vector<DetectionCandidate> candidates;
    push_candidate({}, 1, 0, {500, 500, 510, 510}, "first", candidates);
    EXPECT_EQ(candidates.size(), 1u);
    // The widget ends at x = 100 and the box starts at 99: one shared unit is still allowed, even
    // though they share 20 units in height.
    push_candidate(widgets, 1, 0, {99, 0, 150, 20}, "shares one unit", candidates);
    EXPECT_EQ(candidates.size(), 2u);
    push_candidate(widgets, 1, 0, {98, 18, 150, 40}, "two units both ways", candidates);
    EXPECT_EQ(candidates.size(), 2u);
    // No widget is near this box; it is dropped because it matches an earlier candidate, although
    // the two numbers before it differ.
    push_candidate(widgets, 2, 7, {500, 500, 510, 510}, "same as first", candidates);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[1].label, "shares one unit");
}

}  // namespace
}  // namespace folionix::forms
