/*
 * Checks which source sets a frame's zoom factor, and how far from 1 a factor must be to count as
 * a step.
 */
#include <gtest/gtest.h>

#include "ui/frame/zoom_factor.hpp"

namespace folionix::ui::frame {
namespace {

TEST(FrameZoomFactor, StepsAreMoreThanAThousandthFromOne) {
    EXPECT_FALSE(is_zoom_step(1.0005f));
    EXPECT_TRUE(is_zoom_step(1.01f));
    EXPECT_TRUE(is_zoom_step(0.99f));
}

TEST(FrameZoomFactor, WheelRecordCountsOnlyInItsPassAndAGestureWins) {
    struct Case {
        const char* what;
        std::optional<theme::WheelZoom> recorded;
        ToolkitZoom toolkit;
        float expected;
    };
    // The current pass is 5, so a record stamped 4 is ignored and the toolkit's default factor of
    // 1 applies. The flag in the toolkit's value marks a gesture, which beats even a current
    // record.
    const Case cases[] = {
        {"nothing recorded", std::nullopt, {}, 1.0f},
        {"recorded this pass", theme::WheelZoom{5, 1.2f}, {}, 1.2f},
        {"left from an earlier pass", theme::WheelZoom{4, 1.2f}, {}, 1.0f},
        {"a pinch wins over this pass's wheel", theme::WheelZoom{5, 1.2f}, {true, 0.8f}, 0.8f},
        {"the toolkit's zoom input without a record", std::nullopt, {false, 1.1f}, 1.1f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(frame_zoom_factor(c.recorded, 5, c.toolkit), c.expected) << c.what;
}

}  // namespace
}  // namespace folionix::ui::frame
