// The window's own frame in headless frames: its buttons pressed through the widget registry, the
// window commands they send, and when the buttons and grips are there at all.
#include <gtest/gtest.h>
#include <imgui.h>

#include "frame_support.hpp"
#include "support/app_frame.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/window/app.hpp"

namespace folionix::ui {
namespace {

class FrameChrome : public ::testing::Test {
  protected:
    FrameChrome() {
        folionix::testing::create_headless_toolkit(ImVec2(1200, 800));
        app.custom_frame = std::pair<std::string, std::string>{"", "minimize,maximize,close"};
    }
    ~FrameChrome() override { ImGui::DestroyContext(); }

    WindowCommands frame(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        WindowCommands commands;
        tree = folionix::testing::app_frame(
            app, time_,
            {.actions = std::move(actions), .step = 0.1, .input = input, .commands = &commands});
        return commands;
    }

    const WidgetNode* button(std::string_view label) const {
        for (const auto& [id, node] : tree.nodes) {
            if (node.label == label && node.role == "Button") return &node;
        }
        return nullptr;
    }

    WindowCommands click(std::string_view label) {
        frame();
        const WidgetNode* node = button(label);
        EXPECT_NE(node, nullptr) << label;
        if (node == nullptr) return {};
        return frame({{WidgetAction::Click, node->id}});
    }

    App app;
    FrameInput input;
    WidgetTree tree;
    double time_ = 0;
};

TEST_F(FrameChrome, ButtonsSendTheirWindowCommands) {
    frame();
    input.window_maximised = false;
    EXPECT_TRUE(click("Minimize").minimise);
    EXPECT_EQ(click("Maximize").maximised, true);
    // Close asks the window to close, which then comes back as the close request the
    // application answers (with its save prompt when documents have changes).
    EXPECT_TRUE(click("Close").close);

    input.window_maximised = true;
    frame();
    EXPECT_EQ(button("Maximize"), nullptr);
    EXPECT_EQ(click("Restore").maximised, false);
}

TEST_F(FrameChrome, TheSystemFrameOrFullScreenLeavesNoButtons) {
    frame();
    frame();
    EXPECT_NE(button("Close"), nullptr);
    app.settings.system_title_bar = true;
    frame();
    EXPECT_EQ(button("Close"), nullptr);
    app.settings.system_title_bar = false;
    input.window_full_screen = true;
    frame();
    EXPECT_EQ(button("Minimize"), nullptr);

    app.custom_frame.reset();  // no custom frame: the window keeps the system's
    input.window_full_screen = false;
    frame();
    EXPECT_EQ(button("Close"), nullptr);
}

}  // namespace
}  // namespace folionix::ui
