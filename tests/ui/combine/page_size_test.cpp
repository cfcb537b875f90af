/*
 * Page size factors are stepped, chosen by key, formatted as percentages and limited to the range
 * 0.6 to 2. The functions depend only on their arguments, so tables of values cover them.
 */
#include "ui/combine/page_size.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace folionix::ui::combine {
namespace {

TEST(PageSize, StepsKeysAndRequests) {
    struct Step {
        float size;
        float larger;
        float smaller;
        const char* percent;
    };
    // A size within a hair of a step counts as that step: 1.0005 goes down to 0.8, not to 1. From
    // 0.3, below the smallest step, both directions lead to 0.6.
    const Step steps[] = {
        {1.0f, 1.25f, 0.8f, "100%"},  {0.6f, 0.8f, 0.6f, "60%"},   {2.0f, 2.0f, 1.75f, "200%"},
        {1.0005f, 1.25f, 0.8f, "100%"}, {1.1f, 1.25f, 1.0f, "110%"}, {0.3f, 0.6f, 0.6f, "30%"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.size);
        EXPECT_FLOAT_EQ(larger_page_size(s.size), s.larger);
        EXPECT_FLOAT_EQ(smaller_page_size(s.size), s.smaller);
        EXPECT_EQ(page_size_percent(s.size), s.percent);
    }

    EXPECT_EQ(page_size_for_keys(1.5f, {true, false, false}), 1.0f);
    EXPECT_EQ(page_size_for_keys(1.5f, {false, true, false}), 1.75f);
    EXPECT_EQ(page_size_for_keys(1.5f, {false, false, true}), 1.25f);
    // Larger and smaller together cancel out, giving no size.
    EXPECT_EQ(page_size_for_keys(1.5f, {false, true, true}), std::nullopt);
    EXPECT_EQ(page_size_for_keys(1.5f, {}), std::nullopt);

    EXPECT_FLOAT_EQ(requested_page_size(1.0f, 5.0f), 2.0f);
    EXPECT_FLOAT_EQ(requested_page_size(1.0f, 0.1f), 0.6f);
    EXPECT_FLOAT_EQ(requested_page_size(1.0f, 1.1f), 1.1f);
    // Values that are not finite leave the current size alone instead of being clamped.
    EXPECT_FLOAT_EQ(requested_page_size(1.3f, std::numeric_limits<float>::quiet_NaN()), 1.3f);
    EXPECT_FLOAT_EQ(requested_page_size(1.3f, std::numeric_limits<float>::infinity()), 1.3f);
}

}  // namespace
}  // namespace folionix::ui::combine
