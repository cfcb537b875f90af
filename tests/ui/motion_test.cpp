/*
 * Checks how hover and press factors ease, at two levels. The table feeds single steps to
 * advance_motion without any ImGui context. The second test runs real ImGui frames and reads
 * interaction_animation, whose state for an id carries over from one frame to the next, so its
 * results depend on the order and length of the frames before.
 */
#include "ui/theme/motion.hpp"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace folionix::ui::theme;

namespace {

struct Case {
    const char* what;
    float progress;
    bool on;
    float dt;
    float seconds;
    bool animate;
    MotionStep expected;
};

}  // namespace

// With hover's 0.12 s, a step of 0.06 s moves progress by 0.5, up from 0 or down from 1, and the
// factor is 0.75 both ways. A zero dt or a NaN progress goes straight to the target.
TEST(Motion, FactorsEaseOutTowardsTheirTarget) {
    const Case cases[] = {
        {"off: jumps on", 0, true, 0.016f, hover_seconds, false, {1, 1, false}},
        {"off: jumps back", 1, false, 0.016f, hover_seconds, false, {0, 0, false}},
        {"half-way up is eased", 0, true, 0.06f, hover_seconds, true, {0.5f, 0.75f, true}},
        {"press done in its time", 0, true, 0.06f, press_seconds, true, {1, 1, false}},
        {"half-way down", 1, false, 0.06f, hover_seconds, true, {0.5f, 0.75f, true}},
        {"no time passed", 0.25f, true, 0, hover_seconds, true, {1, 1, false}},
        {"broken state", NAN, false, 0.016f, hover_seconds, true, {0, 0, false}},
    };
    for (const Case& c : cases) {
        const MotionStep step = advance_motion(c.progress, c.on, c.dt, c.seconds, c.animate);
        EXPECT_FLOAT_EQ(step.progress, c.expected.progress) << c.what;
        EXPECT_FLOAT_EQ(step.factor, c.expected.factor) << c.what;
        EXPECT_EQ(step.moving, c.expected.moving) << c.what;
    }
}

// Held down, both factors rise: the press factor is there after 0.06 s, hover after 0.12 s.
TEST(Motion, HeldWidgetReachesPressBeforeHover) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(100, 100);
    io.Fonts->Build();
    apply_animation_effects(true);
    std::vector<Interaction> frames;
    for (int i = 0; i < 3; ++i) {
        // A zero dt would finish the motion at once, so the first frame takes a tiny step; the
        // next two bring the total to about 0.06 s and 0.12 s.
        io.DeltaTime = i == 0 ? 1e-6f : 0.06f;
        ImGui::NewFrame();
        ImGui::Begin("w");
        frames.push_back(interaction_animation(42, true, true));
        ImGui::End();
        ImGui::EndFrame();
    }
    EXPECT_FLOAT_EQ(frames[1].press, 1);
    EXPECT_LT(frames[1].hover, 1);
    EXPECT_FLOAT_EQ(frames[2].hover, 1);
    // With the effects off, both factors of the same id drop from 1 to 0 in a single frame instead
    // of easing down.
    apply_animation_effects(false);
    ImGui::NewFrame();
    const Interaction left = interaction_animation(42, false, false);
    ImGui::EndFrame();
    EXPECT_EQ(left.hover, 0);
    EXPECT_EQ(left.press, 0);
    apply_animation_effects(true);
    ImGui::DestroyContext(context);
}
