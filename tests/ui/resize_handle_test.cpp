/*
 * Drives the splitter handle between two panels through simulated toolkit frames and checks the
 * size change it reports. The tests set the pointer, button or key state and then draw a frame,
 * which returns the change for that frame alone. The handle's rectangle stays put throughout,
 * because applying the change is left to the caller. Presses and releases are seen as differences
 * between frames, so the order of the frames matters.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "toolkit_frames.hpp"
#include "ui/docking/resize_handle.hpp"

namespace folionix::ui::docking {
namespace {

// Arbitrary, distinct slots in ImGui's KeysDown array. SetUp maps the arrow keys to them, and
// keys() presses them.
constexpr int kLeft = 301;
constexpr int kRight = 302;

class ResizeHandleFrames : public testing_frames::ToolkitFrames {
  protected:
    void SetUp() override {
        // ImGui::GetIO needs a current context, so the base set-up runs before the key map is
        // filled.
        ToolkitFrames::SetUp();
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_LeftArrow] = kLeft;
        io.KeyMap[ImGuiKey_RightArrow] = kRight;
    }

    // A vertical strip at x 200..204 separating left from right.
    static ResizeHandle strip() {
        ResizeHandle h;
        h.rect = {200, 50, 204, 350};
        h.id = 4242;
        h.label = "Resize panels";
        h.step = 8;
        // The strip is 4 wide and the margin adds 3 on each side, so it can be grabbed from x 197
        // to 207.
        h.grab_margin = 3;
        h.hover_colour = h.drag_colour = h.focus_colour = IM_COL32(0, 0, 255, 255);
        return h;
    }

    // Draws one frame with the handle in it and returns what it reported. The actions are
    // delivered to that same frame.
    float handle_frame(const ResizeHandle& h,
                       std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        float change = 0;
        frame([&] { change = resize_handle(h).change; }, std::move(actions));
        return change;
    }

    // Sets the whole key state, which stays in force over later frames until the next call.
    void keys(bool left, bool right, bool ctrl = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeysDown[kLeft] = left;
        io.KeysDown[kRight] = right;
        io.KeyCtrl = ctrl;
    }
};

TEST_F(ResizeHandleFrames, PointerDragFromTheGrabMarginFollowsThePointer) {
    const ResizeHandle h = strip();
    pointer = ImVec2(206, 200);  // in the margin, right of the visible strip
    // Draws once with the button up, so the next frame sees a fresh press on a handle the pointer
    // is already over.
    handle_frame(h);
    button_down = true;
    EXPECT_EQ(handle_frame(h), 0);
    // The pointer runs ahead of the strip: the handle stays held.
    for (float x : {216.0f, 246.0f}) {
        // Each frame reports only its own movement: 206 to 216 gives 10, then 216 to 246 gives 30.
        const float before = pointer->x;
        pointer = ImVec2(x, 200);
        EXPECT_EQ(handle_frame(h), x - before);
    }
    button_down = false;
    handle_frame(h);
    pointer = ImVec2(260, 200);
    EXPECT_EQ(handle_frame(h), 0);
    EXPECT_EQ(only("Resize panels").role, "Splitter");
}

TEST_F(ResizeHandleFrames, FocusedHandleStepsOncePerPressWithoutModifiers) {
    const ResizeHandle h = strip();
    handle_frame(h, {{WidgetAction::Focus, h.id}});
    // Lets the focus request take effect before any key goes down.
    handle_frame(h);
    struct Case {
        bool left, right, ctrl;
        float change;
    };
    // With a step of 8, right gives 8 and left gives -8. Both together cancel to 0, and Ctrl
    // suppresses the step.
    for (const Case& c : {Case{false, true, false, 8}, Case{true, false, false, -8},
                          Case{true, true, false, 0}, Case{false, true, true, 0}}) {
        keys(c.left, c.right, c.ctrl);
        EXPECT_EQ(handle_frame(h), c.change) << c.left << c.right << c.ctrl;
        // Held down, the key counts once.
        EXPECT_EQ(handle_frame(h), 0);
        // A frame with the keys up has to come between cases, or the next press would count as the
        // old one still held.
        keys(false, false);
        handle_frame(h);
    }
}

TEST_F(ResizeHandleFrames, UnsoundHandleTakesItsPlaceButSensesNothing) {
    ResizeHandle zero_step = strip();
    zero_step.step = 0;
    ResizeHandle wide_margin = strip();
    wide_margin.grab_margin = 5000;
    ResizeHandle bad_range = strip();
    bad_range.range = std::array<float, 3>{10, 20, 5};
    // Each handle has one bad member. It then gets the same hover, press and 38-point drag that
    // would move a sound one, and must report 0 and leave no labelled node behind.
    for (const ResizeHandle& h : {zero_step, wide_margin, bad_range}) {
        EXPECT_FALSE(handle_sound(h));
        pointer = ImVec2(202, 200);
        button_down = false;
        handle_frame(h);
        button_down = true;
        handle_frame(h);
        pointer = ImVec2(240, 200);
        EXPECT_EQ(handle_frame(h), 0);
        EXPECT_TRUE(labelled("Resize panels").empty());
    }
    // The untouched strip is sound, so each refusal above comes from the one member that was
    // changed.
    EXPECT_TRUE(handle_sound(strip()));
}

}  // namespace
}  // namespace folionix::ui::docking
