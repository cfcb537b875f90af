#include "engine/session/number_runs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace folionix::engine {
namespace {

using RunPairs = std::vector<NumberRuns::Pair>;

RunPairs number_runs_lookup(const NumberRuns& runs, std::uint32_t number) {
    RunPairs found;
    runs.pages_of(number, [&](std::uint32_t page) { found.emplace_back(number, page); });
    std::ranges::sort(found);
    return found;
}

// Every number's pages, as a plain set of the added pairs gives them.
void expect_number_runs_hold(const NumberRuns& runs, const std::set<NumberRuns::Pair>& pairs,
                             std::uint32_t highest) {
    for (std::uint32_t number = 0; number <= highest + 1; ++number) {
        RunPairs expected;
        for (auto it = pairs.lower_bound({number, 0}); it != pairs.end() && it->first == number;
             ++it)
            expected.push_back(*it);
        EXPECT_EQ(number_runs_lookup(runs, number), expected) << "number " << number;
    }
}

TEST(NumberRunsTest, ShapesOfAddedPairsAnswerAsAPairSet) {
    const std::vector<RunPairs> cases = {
        {},
        // A page and its annotations, numbered in a row: one run.
        {{10, 10}, {11, 10}, {12, 10}, {13, 10}},
        // Pages read out of order, a gap inside a page, a repeated pair.
        {{30, 30}, {31, 30}, {33, 30}, {10, 10}, {11, 10}, {11, 10}},
        // One object read by two pages (a shared /Annots array or a reply's target).
        {{5, 1}, {6, 1}, {7, 1}, {6, 2}, {7, 2}, {8, 2}},
        // Runs that overlap in every way: nested, crossing, touching.
        {{1, 9}, {2, 9}, {3, 9}, {4, 9}, {2, 8}, {3, 8}, {3, 7}, {4, 7}, {5, 7}, {4, 9}},
        // Numbers added downwards.
        {{9, 3}, {8, 3}, {7, 3}},
    };
    for (const RunPairs& added : cases) {
        NumberRuns runs;
        for (const auto& [number, page] : added)
            runs.add(number, page);
        runs.settle();
        const std::set<NumberRuns::Pair> pairs(added.begin(), added.end());
        expect_number_runs_hold(runs, pairs, 40);
    }
}

TEST(NumberRunsTest, ContiguousPagesKeepOneRunEach) {
    NumberRuns runs;
    for (std::uint32_t page = 0; page < 100; ++page)
        for (std::uint32_t number = page * 40 + 1; number <= page * 40 + 40; ++number)
            runs.add(number, page * 40 + 1);
    runs.settle();
    EXPECT_EQ(runs.size(), 100u);
}

TEST(NumberRunsTest, MergeKeepsTheUnionOfKeptPagesOnly) {
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> small(0, 60);
    for (int round = 0; round < 20; ++round) {
        NumberRuns a;
        NumberRuns b;
        std::set<NumberRuns::Pair> pairs;
        for (NumberRuns* side : {&a, &b}) {
            for (int i = 0; i < 40; ++i) {
                // Short stretches of consecutive numbers, as pages of annotations give.
                const std::uint32_t page = small(random) % 6;
                const std::uint32_t start = small(random);
                for (std::uint32_t number = start; number < start + small(random) % 5; ++number) {
                    side->add(number, page);
                    if (page != 3)
                        pairs.emplace(number, page);
                }
            }
            side->settle();
        }
        const NumberRuns merged =
            NumberRuns::merged(a, b, [](std::uint32_t page) { return page != 3; });
        expect_number_runs_hold(merged, pairs, 70);
        // Merged runs stay settled: merging them again changes nothing.
        const NumberRuns again = NumberRuns::merged(merged, NumberRuns{},
                                                    [](std::uint32_t) { return true; });
        EXPECT_EQ(again.size(), merged.size());
        expect_number_runs_hold(again, pairs, 70);
    }
}

}  // namespace
}  // namespace folionix::engine
