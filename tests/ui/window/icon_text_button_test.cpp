#include "ui/window/widgets/flat_button.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include "../toolkit_frames.hpp"

namespace folionix::ui::chrome {
namespace {

using IconTextButtonFrames = testing_frames::ToolkitFrames;

// A button in a disabled area says so to the tree and takes no click from a driver either;
// enabled, the same click gets through.
TEST_F(IconTextButtonFrames, ADisabledAreaReportsItAndStopsTheClick) {
    for (const bool enabled : {true, false}) {
        bool clicked = false;
        const auto draw = [&] {
            ImGui::BeginDisabled(!enabled);
            clicked = icon_text_button("##pin", "folder", "Pin a folder…", 30) || clicked;
            ImGui::EndDisabled();
        };
        frame(draw);
        EXPECT_EQ(only("Pin a folder…").disabled, !enabled);
        frame(draw, {{WidgetAction::Click, only("Pin a folder…").id}});
        EXPECT_EQ(clicked, enabled) << (enabled ? "enabled" : "disabled");
    }
}

}  // namespace
}  // namespace folionix::ui::chrome
