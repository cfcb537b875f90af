/*
 * These tests check the short-lived list of text markups that is kept in memory and drawn per
 * page. Recording filters by kind, drops entries that are too old and limits the list to sixteen,
 * while shown_on applies the age limit again at drawing time. Clearing a page depends on the
 * settled flag of each entry.
 */
#include <gtest/gtest.h>

#include "ui/canvas/recent_markups.hpp"

namespace folionix::ui::canvas {
namespace {

const std::array<float, 4> box{1, 2, 3, 4};
constexpr auto highlight = static_cast<std::uint8_t>(CommentKind::Highlight);
constexpr auto underline = static_cast<std::uint8_t>(CommentKind::Underline);
constexpr auto squiggly = static_cast<std::uint8_t>(CommentKind::Squiggly);

TEST(RecentMarkups, KeepsSixteenYoungMarkupsOfTheMarkupKindsOnly) {
    RecentMarkups recent;
    // Not text-markup tools.
    recent.record(0, 0, static_cast<std::uint8_t>(CommentKind::FreeText), {&box, 1});
    recent.record(0, 0, static_cast<std::uint8_t>(CommentKind::Ink), {&box, 1});
    EXPECT_TRUE(recent.entries.empty());
    // Page 3 is recorded again at 25.3. By then this entry is over 20 seconds old, so shown_on
    // finds just the younger one.
    recent.record(0, 3, highlight, {&box, 1});  // old by the time of the next ones
    for (std::uint64_t i = 0; i < 16; ++i) recent.record(25 + 0.1 * i, i, squiggly, {&box, 1});
    ASSERT_EQ(recent.entries.size(), 16u);
    EXPECT_EQ(recent.entries.front().page, 0u);
    EXPECT_TRUE(recent.shown_on(3, 26).size() == 1 && recent.shown_on(3, 26)[0]->time > 25);
    // The seventeenth pushes out the oldest.
    recent.record(27, 99, underline, {&box, 1});
    ASSERT_EQ(recent.entries.size(), 16u);
    EXPECT_EQ(recent.entries.front().page, 1u);
    EXPECT_EQ(recent.entries.back().rects, (std::vector<std::array<float, 4>>{box}));
    // An entry of 20 s and more is not drawn even before the next recording drops it.
    EXPECT_TRUE(recent.shown_on(99, 47).empty());
    EXPECT_EQ(recent.shown_on(99, 46.9).size(), 1u);
}

TEST(RecentMarkups, ClearingAPageDropsOnlyItsSettledEntries) {
    RecentMarkups recent;
    recent.record(0, 1, highlight, {&box, 1});
    recent.record(0, 1, highlight, {&box, 1});
    recent.record(0, 2, highlight, {&box, 1});
    // Entries 0 and 1 share page 1 but only entry 0 is settled; entry 2 is settled but on another
    // page. Only entry 0 meets both conditions and goes.
    recent.entries[0].settled = true;
    recent.entries[2].settled = true;
    recent.clear_page(1);
    ASSERT_EQ(recent.entries.size(), 2u);
    EXPECT_FALSE(recent.entries[0].settled);
    EXPECT_EQ(recent.entries[1].page, 2u);
}

}  // namespace
}  // namespace folionix::ui::canvas
