#include <gtest/gtest.h>

#include <limits>

#include "ui/frame/zoom_factor.hpp"

namespace folionix::ui::frame {
namespace {

TEST(FrameZoomFactor, RecordOfThisPassUnlessAPinchIsGoingOn) {
    struct Case {
        std::optional<RecordedZoom> recorded;
        std::uint64_t pass;
        std::optional<float> pinch;
        float frame_zoom;
        float factor;
    };
    const Case cases[] = {
        {RecordedZoom{7, 1.1f}, 7, std::nullopt, 1, 1.1f},
        {RecordedZoom{6, 1.1f}, 7, std::nullopt, 1, 1},  // left from an earlier pass
        {RecordedZoom{7, 1.1f}, 7, 0.8f, 1, 0.8f},       // the pinch wins
        {std::nullopt, 7, std::nullopt, 1.25f, 1.25f},
        {RecordedZoom{7, -2}, 7, std::nullopt, 1, 1},
        {std::nullopt, 7, std::nullopt, std::numeric_limits<float>::quiet_NaN(), 1},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(zoom_delta(c.recorded, c.pass, c.pinch, c.frame_zoom), c.factor);
    }
    EXPECT_FALSE(is_zoom_step(1.0005f));
    EXPECT_TRUE(is_zoom_step(1.01f));
    EXPECT_TRUE(is_zoom_step(0.99f));
}

}  // namespace
}  // namespace folionix::ui::frame
