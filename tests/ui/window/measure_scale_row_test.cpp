// The drawing scale's fields keep their bounds exactly and never round what they hold.
#include <gtest/gtest.h>

#include "../toolkit_frames.hpp"
#include "ui/window/menus/measure_scale_row.hpp"

namespace folionix::ui {
namespace {

class MeasureScaleRow : public testing_frames::ToolkitFrames {
  protected:
    // Presses on the field and drags it `dx` points, a few frames at a time.
    void drag(std::string_view label, float dx) {
        const auto row = [&] { measure_ui::scale_row(points, value); };
        frame(row);
        const ImVec2 at = centre(only(label));
        pointer = at;
        frame(row);
        button_down = true;
        frame(row);
        for (int step = 1; step <= 4; ++step) {
            pointer = ImVec2(at.x + dx * static_cast<float>(step) / 4, at.y);
            frame(row);
        }
        button_down = false;
        frame(row);
        pointer.reset();
    }
    double points = 72;
    double value = 1;
};

TEST_F(MeasureScaleRow, DraggingPastALimitStopsOnTheLimitItself) {
    struct Case {
        std::string_view field;
        double start;
        float dx;
        double points;
        double value;
    };
    const Case cases[] = {
        {"Page distance", 0.00001, -200, 1e-6, 1},
        {"Real distance", 0.00001, -200, 72, 1e-6},
        {"Page distance", 9e8, 200, 1e9, 1},
        {"Real distance", 9e11, 200, 72, 1e12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.field << " from " << c.start);
        points = c.field == "Page distance" ? c.start : 72;
        value = c.field == "Real distance" ? c.start : 1;
        drag(c.field, c.dx);
        EXPECT_EQ(points, c.points);
        EXPECT_EQ(value, c.value);
    }
}

}  // namespace
}  // namespace folionix::ui
