// Home's "Folders" and "Recent" headings stand level with the buttons at the right of their rows.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "../toolkit_frames.hpp"
#include "ui/window/app.hpp"
#include "ui/window/docking/panel_frame.hpp"

namespace folionix::ui {
namespace {

using HomeHeadingRows = testing_frames::ToolkitFrames;

double middle(const WidgetNode& node) { return (node.bounds->y0 + node.bounds->y1) / 2; }

TEST_F(HomeHeadingRows, EachHeadingIsCentredOnItsButtonsRow) {
    App app;
    app.settings.recent.push_back({"report.pdf", "/tmp/report.pdf", 3, 2500000});
    for (int i = 0; i < 2; ++i) {
        frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(0, 0));
            ImGui::SetNextWindowScroll(ImVec2(0, 300));
            widgets::panel_frame(app, 600, 400);
        });
    }
    EXPECT_NEAR(middle(only("Folders")), middle(only("Pin a folder…")), 0.5);
    EXPECT_NEAR(middle(only("Recent")), middle(only("Clear Recent Files")), 0.5);
}

}  // namespace
}  // namespace folionix::ui
