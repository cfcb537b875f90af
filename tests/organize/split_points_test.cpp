/*
 * Runs split_points over a table of page counts and rules and compares the zero-based, half-open
 * ranges it returns, such as {0, 2}, {2, 4}, {4, 5} for 5 pages cut every 2.
 */
#include "organize/split_points.hpp"

#include <gtest/gtest.h>

namespace folionix::organize {
namespace {

struct SplitCase {
    const char* what;
    // Zero is a valid count: both kinds of rule then give an empty list, not a single empty range
    // {0, 0}.
    std::uint64_t pages;
    SplitRule rule;
    std::vector<PageRange> expected;
};

TEST(SplitPoints, RangesCoverThePagesInOrder) {
    const std::vector<SplitCase> cases = {
        {"every 2 of 5", 5, SplitRule::every(2), {{0, 2}, {2, 4}, {4, 5}}},
        {"every 0 counts as 1", 3, SplitRule::every(0), {{0, 1}, {1, 2}, {2, 3}}},
        {"every n equal to the count", 4, SplitRule::every(4), {{0, 4}}},
        {"every n above the count", 4, SplitRule::every(9), {{0, 4}}},
        {"every n near the 64-bit limit", 3, SplitRule::every(UINT64_MAX), {{0, 3}}},
        {"positions sorted, repeats, 0 and the count dropped",
         10,
         SplitRule::at({7, 3, 3, 0, 10}),
         {{0, 3}, {3, 7}, {7, 10}}},
        {"no positions", 4, SplitRule::at({}), {{0, 4}}},
        {"only positions out of range", 4, SplitRule::at({0, 4, 99}), {{0, 4}}},
        {"no pages, every", 0, SplitRule::every(2), {}},
        {"no pages, at", 0, SplitRule::at({1, 2}), {}},
    };
    for (const SplitCase& c : cases) {
        // The comparison is exact, so the order of the ranges counts too.
        EXPECT_EQ(split_points(c.pages, c.rule), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace folionix::organize
