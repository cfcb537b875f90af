/*
 * Draws small ImGui windows in a headless context and asks a RepeatedFrame whether each frame
 * equals the one it was last given. Every call passes the draw data with the width, height,
 * background and a texture number, and also makes that frame the one the next call compares
 * against. The order of calls therefore matters: a first call sets the baseline and the second
 * gives the answer under test.
 */
#include "ui/window/native/repeated_frame.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>

#include "support/headless_toolkit.hpp"

namespace folionix::ui {
namespace {

// One toolkit frame drawing `body`; its draw data stays valid until the next frame.
const ImDrawData& frame(const std::function<void()>& body) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10));
    ImGui::Begin("window");
    body();
    ImGui::End();
    ImGui::Render();
    return *ImGui::GetDrawData();
}

class RepeatedFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        folionix::testing::create_headless_toolkit(ImVec2(400, 300));
        // A new window settles its size over its first frames.
        for (int i = 0; i < 3; ++i) frame([] { ImGui::TextUnformatted("Combine"); });
    }
    void TearDown() override { ImGui::DestroyContext(); }
};

TEST_F(RepeatedFrameTest, OnlyAnEqualFrameOfTheSameTexturesAndSizeRepeats) {
    RepeatedFrame repeated;
    const auto label = [] { ImGui::TextUnformatted("Combine"); };
    // Nothing has been shown yet, so even a plain frame counts as new.
    EXPECT_FALSE(repeated.same_as_shown(frame(label), 400, 300, 0xffffffff, 1));
    EXPECT_TRUE(repeated.same_as_shown(frame(label), 400, 300, 0xffffffff, 1));

    struct Case {
        const char* what;
        std::function<void()> body;
        int width;
        std::uint32_t background;
        std::uint64_t textures;
    };
    // Each row departs from the baseline in one value. "Combime" has seven glyphs like "Combine",
    // so a matching vertex count cannot pass for equality.
    const Case cases[] = {
        {"other text", [] { ImGui::TextUnformatted("Combime"); }, 400, 0xffffffff, 1},
        {"another size", label, 401, 0xffffffff, 1},
        {"another background", label, 400, 0xff000000, 1},
        {"a texture uploaded or released", label, 400, 0xffffffff, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object per row keeps the previous row's last frame out of the comparison.
        RepeatedFrame fresh;
        ASSERT_FALSE(fresh.same_as_shown(frame(label), 400, 300, 0xffffffff, 1));
        EXPECT_FALSE(fresh.same_as_shown(frame(c.body), c.width, 300, c.background, c.textures));
        // The changed frame is now the one shown.
        EXPECT_TRUE(fresh.same_as_shown(frame(c.body), c.width, 300, c.background, c.textures));
    }
}

TEST_F(RepeatedFrameTest, ALostPictureOrADrawingCallbackIsDrawnAgain) {
    const auto label = [] { ImGui::TextUnformatted("Combine"); };
    RepeatedFrame repeated;
    repeated.same_as_shown(frame(label), 400, 300, 0, 1);
    repeated.forget();
    EXPECT_FALSE(repeated.same_as_shown(frame(label), 400, 300, 0, 1));

    // The callback pointer and its null data are the same in both frames, so the refusal comes
    // from the callback's presence, not from a difference.
    const auto drawn_by_callback = [] {
        ImGui::GetWindowDrawList()->AddCallback([](const ImDrawList*, const ImDrawCmd*) {}, nullptr);
    };
    repeated.same_as_shown(frame(drawn_by_callback), 400, 300, 0, 1);
    EXPECT_FALSE(repeated.same_as_shown(frame(drawn_by_callback), 400, 300, 0, 1));
}

}  // namespace
}  // namespace folionix::ui
