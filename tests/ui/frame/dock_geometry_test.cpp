#include <gtest/gtest.h>

#include "ui/docking/stack_layout.hpp"

namespace folionix::ui::docking {
namespace {

model::Stack stack_of(std::initializer_list<model::StackEntry> entries) {
    model::Stack stack;
    stack.entries = entries;
    return stack;
}

model::StackEntry entry(bool open, std::optional<float> height = std::nullopt) {
    model::StackEntry e;
    e.open = open;
    e.height = height;
    return e;
}

TEST(DockStackBoxes, HeadersShrinkWhenTheyDoNotFitAndLeaveNoBands) {
    const auto boxes = stack_boxes(stack_of({entry(true), entry(true), entry(true)}),
                                   {0, 0, 200, 60}, 26, 96);
    EXPECT_EQ(boxes.room, 0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(boxes.entries[i].header.min_y, 20.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(boxes.entries[i].header.height(), 20);
        EXPECT_FALSE(boxes.entries[i].band.has_value());
    }
}

TEST(DockStackBoxes, ClosedEntriesStackAtTheTopWithoutWeight) {
    const auto boxes =
        stack_boxes(stack_of({entry(false), entry(false)}), {0, 10, 200, 310}, 26, 96);
    EXPECT_EQ(boxes.total_weight, 0);
    EXPECT_EQ(boxes.entries[0].header, (model::Box{0, 10, 200, 36}));
    EXPECT_EQ(boxes.entries[1].header, (model::Box{0, 36, 200, 62}));
    EXPECT_EQ(boxes.entries[1].body.height(), 0);
    EXPECT_FALSE(boxes.entries[0].band.has_value());
}

TEST(DockStackBoxes, OpenEntriesShareTheRoomByWeight) {
    // 400 points of body room under three headers; the closed middle entry takes none.
    const auto boxes = stack_boxes(stack_of({entry(true), entry(false), entry(true, 288)}),
                                   {0, 0, 100, 478}, 26, 96);
    EXPECT_FLOAT_EQ(boxes.room, 400);
    EXPECT_FLOAT_EQ(boxes.total_weight, 96 + 288);  // no stored height weighs the minimum
    EXPECT_FLOAT_EQ(boxes.entries[0].body.height(), 100);
    EXPECT_FLOAT_EQ(boxes.entries[2].body.height(), 300);
    ASSERT_TRUE(boxes.entries[0].band.has_value());
    EXPECT_EQ(*boxes.entries[0].band, (model::Box{0, 125, 100, 127}));
    EXPECT_FALSE(boxes.entries[1].band.has_value());
    EXPECT_FLOAT_EQ(stack_weight(entry(true), 40), 40);
    EXPECT_FLOAT_EQ(stack_weight(entry(true, 0.25f), 40), 1);
}

TEST(DockExtentRange, ScalesMinimumsAndHonoursMaximums) {
    struct Case {
        float room, first_min, first_max, second_min, second_max;
        float low, high;
    };
    const Case cases[] = {
        // Two 96-point minimums in 146 points: both scaled down, each side gets 73.
        {146, 96, 1e6f, 96, 1e6f, 73, 73},
        {1000, 96, 1e6f, 96, 1e6f, 96, 904},
        // The first side may take at most 300; the second at most 500, so at least 500 for the first.
        {1000, 96, 300, 96, 1e6f, 96, 300},
        {1000, 96, 1e6f, 96, 500, 500, 904},
        // Maximums that leave no range are ignored.
        {1000, 96, 300, 96, 500, 96, 904},
        {0, 96, 1e6f, 96, 1e6f, 0, 0},
    };
    for (const Case& c : cases) {
        const ExtentRange r =
            extent_range(c.room, c.first_min, c.first_max, c.second_min, c.second_max);
        EXPECT_FLOAT_EQ(r.low, c.low) << c.room << " " << c.first_max << " " << c.second_max;
        EXPECT_FLOAT_EQ(r.high, c.high) << c.room << " " << c.first_max << " " << c.second_max;
    }
}

TEST(DockStackPair, ResizeMovesWeightBetweenTheTwoAndKeepsTheirSum) {
    StackPair pair{96, 96, 0, 1e6f, 0, 1e6f};
    const float per_weight = 400.0f / 192.0f;  // 400 points of room over both weights
    const auto grown = resized_pair(pair, per_weight, 96, 30);
    ASSERT_TRUE(grown.has_value());
    EXPECT_NEAR(grown->entry, 96 + 30 / per_weight, 1e-3);
    EXPECT_NEAR(grown->entry + grown->partner, 192, 1e-9);
    // Dragging far up stops at the entry's minimum height of 96 points.
    const auto shrunk = resized_pair(pair, per_weight, 96, -500);
    ASSERT_TRUE(shrunk.has_value());
    EXPECT_NEAR(shrunk->entry * per_weight, 96, 1e-3);
    EXPECT_FALSE(resized_pair(pair, per_weight, 96, 0).has_value());
    EXPECT_FALSE(resized_pair(pair, 0, 96, 10).has_value());
}

}  // namespace
}  // namespace folionix::ui::docking
