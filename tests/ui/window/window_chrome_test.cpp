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

// The title row's empty part moves the window by a drag and maximises it by a double click,
// with the window's own frame or the system's; never in full screen.
TEST_F(FrameChrome, TheTitleRowMovesAndMaximisesTheWindowWithEitherFrame) {
    struct Case {
        const char* name;
        bool system_title_bar;
        bool full_screen;
        bool acts;
    };
    const Case cases[] = {
        {"own frame", false, false, true},
        {"system title bar", true, false, true},
        {"full screen", false, true, false},
    };
    const ImVec2 empty(700, 18);  // between the Open button and the buttons at the right end
    for (const Case& c : cases) {
        app.settings.system_title_bar = c.system_title_bar;
        input.window_full_screen = c.full_screen;
        input.window_maximised = false;
        const auto at = [&](ImVec2 pointer, bool held, double step = 0.05) {
            WindowCommands commands;
            tree = folionix::testing::app_frame(app, time_,
                                                {.pointer = pointer,
                                                 .buttons = {held, false, false},
                                                 .step = step,
                                                 .input = input,
                                                 .commands = &commands});
            return commands;
        };
        at(empty, false, 1);  // no press of the case before counts towards a double click
        at(empty, true);
        at(empty, false);
        EXPECT_EQ(at(empty, true).maximised.has_value(), c.acts) << c.name << ": double click";
        at(empty, false, 1);  // the next press starts no double click
        at(empty, true);
        EXPECT_EQ(at(ImVec2(empty.x + 60, empty.y + 12), true).frame_drag.has_value(), c.acts)
            << c.name << ": drag";
        at(empty, false);
    }
}

}  // namespace
}  // namespace folionix::ui
