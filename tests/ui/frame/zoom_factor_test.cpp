#include <gtest/gtest.h>

#include "ui/frame/zoom_factor.hpp"

namespace folionix::ui::frame {
namespace {

TEST(FrameZoomFactor, StepsAreMoreThanAThousandthFromOne) {
    EXPECT_FALSE(is_zoom_step(1.0005f));
    EXPECT_TRUE(is_zoom_step(1.01f));
    EXPECT_TRUE(is_zoom_step(0.99f));
}

}  // namespace
}  // namespace folionix::ui::frame
