/*
 * Checks that text laid out ahead of drawing fixes its wrapping, size and colour at that moment,
 * and that drawing it later takes up exactly the measured height.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include "support/headless_toolkit.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"

namespace folionix::ui::dialogs {
namespace {

class LaidOutTextLine : public ::testing::Test {
  protected:
    // Text measuring and cursor calls need a current window, so the frame and window stay open
    // through the test body until the destructor ends them.
    LaidOutTextLine() {
        folionix::testing::create_headless_toolkit(ImVec2(800, 600));
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(200, 400));
        ImGui::Begin("laid-out", nullptr, ImGuiWindowFlags_NoDecoration);
    }
    ~LaidOutTextLine() override {
        ImGui::End();
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
    static constexpr const char* long_text =
        "A sentence long enough to need several lines in a window two hundred points wide.";
};

TEST_F(LaidOutTextLine, FollowsTheWrappingSettingAndTakesItsSizeInTheLayout) {
    const float line = ImGui::GetTextLineHeight();
    const auto straight = layout_text_line(long_text, 0);
    // With no wrap position pushed, a negative width stands for no wrapping.
    EXPECT_LT(straight->wrap_width, 0);
    EXPECT_FLOAT_EQ(straight->height, line);
    EXPECT_FLOAT_EQ(straight->width, ImGui::CalcTextSize(long_text).x);
    EXPECT_EQ(straight->colour, ImGui::GetColorU32(ImGuiCol_Text));

    // Position 0 wraps at the window's content edge, a little under 200 points after padding.
    ImGui::PushTextWrapPos(0);
    const auto wrapped = layout_text_line(long_text, 0xff0000ff);
    ImGui::PopTextWrapPos();
    EXPECT_GT(wrapped->wrap_width, 0);
    EXPECT_LE(wrapped->width, wrapped->wrap_width);
    EXPECT_GT(wrapped->height, 2 * line);
    EXPECT_NE(wrapped->colour, straight->colour);

    const float top = ImGui::GetCursorPosY();
    // The wrap position is already popped, so the several-line height must come from the layout
    // itself.
    draw_text_line(*wrapped);
    EXPECT_FLOAT_EQ(ImGui::GetItemRectSize().y, wrapped->height);
    EXPECT_FLOAT_EQ(ImGui::GetCursorPosY(), top + wrapped->height + ImGui::GetStyle().ItemSpacing.y);
}

}  // namespace
}  // namespace folionix::ui::dialogs
