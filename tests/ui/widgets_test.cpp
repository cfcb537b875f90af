#include <gtest/gtest.h>

#include <imgui.h>

#include <GLFW/glfw3.h>

#include "support/headless_toolkit.hpp"
#include "ui/automation/frame_hooks.hpp"
#include "ui/automation/input_methods.hpp"
#include "ui/automation/widget_methods.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui {
namespace {

// A toolkit context without a window: fixed display size and frame time, fonts built in memory.
class HeadlessToolkit : public ::testing::Test {
  protected:
    void SetUp() override {
        folionix::testing::create_headless_toolkit(ImVec2(800, 600));
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
        io.KeyMap[ImGuiKey_Backspace] = GLFW_KEY_BACKSPACE;
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // One frame drawing a window with a button, a checkbox and a text field; returns what the
    // button reported.
    bool frame() {
        // The platform back end would write the real (absent) pointer here every frame.
        ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        ImGui::GetIO().MouseDown[0] = false;
        control::begin_frame_input(&link, ImGui::GetIO());
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        widgets::begin_window("Tools##test");
        const bool pressed = widgets::button("Save##test");
        widgets::checkbox("Grid", &grid);
        widgets::input_text("Name", name);
        widgets::button("Later", false);
        widgets::end_window();
        ImGui::EndFrame();
        control::publish_widgets(&link);
        return pressed;
    }

    // Runs frames as the window does, preparing input first, until the queue is delivered.
    int run_until_delivered(std::uint64_t target, bool& pressed) {
        int frames = 0;
        while (link.shared->frame_count() < target && frames < 20) {
            control::prepare_frame_input(&link);
            pressed = frame() || pressed;
            ++frames;
        }
        return frames;
    }

    control::Json params(const char* text) { return control::Json::parse(text); }

    control::Link link;
    bool grid = false;
    std::string name;
};

TEST_F(HeadlessToolkit, RecordsWidgetsWithRolesLabelsStatesAndRectangles) {
    frame();
    const auto reply = std::get<control::ReplyNow>(control::inspect(*link.shared, control::Json()));
    const auto& widgets = reply.reply.value()["widgets"];
    ASSERT_EQ(widgets.size(), 5u);
    EXPECT_EQ(widgets[0]["role"], "Window");
    EXPECT_EQ(widgets[0]["label"], "Tools");
    EXPECT_EQ(widgets[1]["label"], "Save");
    EXPECT_EQ(widgets[1]["depth"], 2);
    EXPECT_EQ(widgets[2]["toggled"], "false");
    EXPECT_EQ(widgets[3]["role"], "TextInput");
    EXPECT_EQ(widgets[3]["value"], "");
    EXPECT_EQ(widgets[4]["enabled"], false);
    EXPECT_LT(widgets[1]["rect"][0].get<double>(), widgets[1]["rect"][2].get<double>());
}

// An empty view has no address; the toolkit would read it as a C string.
TEST_F(HeadlessToolkit, EmptyLabelIsDrawn) {
    control::begin_frame_input(&link, ImGui::GetIO());
    ImGui::NewFrame();
    widgets::begin_window("Empty##test");
    widgets::label(std::string_view{});
    widgets::end_window();
    ImGui::EndFrame();
    control::publish_widgets(&link);
    const auto reply = std::get<control::ReplyNow>(control::inspect(*link.shared, control::Json()));
    // The frame completes; a label without text gives automation nothing to find.
    EXPECT_EQ(reply.reply.value()["widgets"].size(), 1u);
}

TEST_F(HeadlessToolkit, ClickByLabelPressesTheButtonAndClicksAtCoordinatesToo) {
    frame();
    auto clicked = control::click_widget(*link.shared, params(R"({"label": "save"})"));
    bool pressed = false;
    run_until_delivered(
        link.shared->frame_count() + std::get<control::AfterInput>(clicked).frames,
        pressed);
    EXPECT_TRUE(pressed);

    // The same button by coordinates: move, press and release reach the toolkit in separate
    // frames, which a real pointer click needs.
    frame();
    const auto rect =
        std::get<control::ReplyNow>(control::inspect(*link.shared, params(R"({"query": "save"})")))
            .reply.value()["widgets"][0]["rect"];
    const double x = (rect[0].get<double>() + rect[2].get<double>()) / 2;
    const double y = (rect[1].get<double>() + rect[3].get<double>()) / 2;
    const control::Json at = {{"x", x}, {"y", y}};
    const auto outcome = control::click_at(*link.shared, at);
    pressed = false;
    run_until_delivered(
        link.shared->frame_count() + std::get<control::AfterInput>(outcome).frames,
        pressed);
    EXPECT_TRUE(pressed);

    // a disabled button never reports a driver's click
    frame();
    const auto later = control::click_widget(*link.shared, params(R"({"label": "Later"})"));
    EXPECT_EQ(
        std::get<control::ReplyNow>(later).reply.error(),
        R"(ui.click: no enabled clickable widget labelled "Later" (try ui.inspect with query))");
}

TEST_F(HeadlessToolkit, FocusThenTypingAndKeysReachTheTextField) {
    frame();
    bool ignored = false;
    auto focus = control::focus(*link.shared, params(R"({"label": "name"})"));
    run_until_delivered(
        link.shared->frame_count() + std::get<control::AfterInput>(focus).frames,
        ignored);
    auto typed = control::type_text(*link.shared, params(R"({"text": "Ann"})"));
    run_until_delivered(
        link.shared->frame_count() + std::get<control::AfterInput>(typed).frames,
        ignored);
    auto key = control::press_key(*link.shared, params(R"({"key": "Backspace"})"));
    run_until_delivered(
        link.shared->frame_count() + std::get<control::AfterInput>(key).frames,
        ignored);
    frame();
    EXPECT_EQ(name, "An");
    const auto focused =
        std::get<control::ReplyNow>(control::inspect(*link.shared, params(R"({"focused": true})")));
    EXPECT_EQ(focused.reply.value()["widgets"][0]["label"], "Name");

    auto toggle = control::click_widget(*link.shared, params(R"({"label": "Grid"})"));
    run_until_delivered(
        link.shared->frame_count() + std::get<control::AfterInput>(toggle).frames,
        ignored);
    EXPECT_TRUE(grid);
}

}  // namespace
}  // namespace folionix::ui
