// The Home tab's body keeps its fixed margins: 36 points at the sides and 28 at the top, whatever
// floats over it.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <limits>

#include "../toolkit_frames.hpp"
#include "ui/window/app.hpp"
#include "ui/window/docking/panel_frame.hpp"

namespace folionix::ui {
namespace {

class HomeFrameMargins : public testing_frames::ToolkitFrames {
  protected:
    // The left edge of the leftmost clickable widget the home body drew.
    double leftmost(App& app) {
        for (int i = 0; i < 2; ++i) {
            frame([&] {
                ImGui::SetCursorScreenPos(ImVec2(0, 0));
                widgets::panel_frame(app, 600, 400);
            });
        }
        double left = std::numeric_limits<double>::max();
        for (const auto& [id, node] : tree.nodes) {
            if (node.bounds && node.clickable && node.bounds->x1 > node.bounds->x0)
                left = std::min(left, node.bounds->x0);
        }
        return left;
    }
};

TEST_F(HomeFrameMargins, AFloatingPanelOverTheLeftEdgeMovesNothing) {
    App app;
    const double alone = leftmost(app);
    EXPECT_GE(alone, 36);
    EXPECT_LT(alone, 60);
    tolvo_ui::docking::Floating tools;
    tools.rect = {8, 20, 190, 360};
    app.settings.docking.layout.floating.push_back(tools);
    EXPECT_EQ(leftmost(app), alone);
}

}  // namespace
}  // namespace folionix::ui
