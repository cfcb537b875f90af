// The page-size control keeps its percentage in a fixed 44 × 30 box, so the buttons beside it
// stay where they are while the percentage changes from 60% to 125%.
#include <gtest/gtest.h>

#include <optional>

#include "../toolkit_frames.hpp"
#include "ui/window/combine/page_size_control.hpp"

namespace folionix::ui::combine {
namespace {

using CombinePageSizeFrames = testing_frames::ToolkitFrames;

TEST_F(CombinePageSizeFrames, ThePercentageKeepsItsBoxWhateverItReads) {
    std::optional<double> larger_left;
    for (const float size : {0.6f, 1.0f, 1.25f}) {
        std::optional<float> request;
        frame([&] { page_size_control(size, request); });
        const WidgetNode& reset = only("Reset page size");
        EXPECT_DOUBLE_EQ(reset.bounds->x1 - reset.bounds->x0, 44) << size;
        EXPECT_DOUBLE_EQ(reset.bounds->y1 - reset.bounds->y0, 30) << size;
        const double left = only("Larger pages").bounds->x0;
        if (larger_left) {
            EXPECT_DOUBLE_EQ(left, *larger_left) << size;
        }
        larger_left = left;
    }
}

}  // namespace
}  // namespace folionix::ui::combine
