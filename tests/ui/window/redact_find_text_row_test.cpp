// Find text and redact's "Text to find" row in real frames: the field's height, and Enter
// submitting the search in the one frame the field lets go of the keyboard.
#include <gtest/gtest.h>
#include <imgui.h>

#include <optional>
#include <vector>

#include "../toolkit_frames.hpp"
#include "ui/window/dialogs/tools/scripts_dialogs.hpp"

namespace folionix::ui {
namespace {

class RedactFindTextRow : public testing_frames::ToolkitFrames {
  protected:
    static constexpr int kEnter = 257;

    void SetUp() override {
        ToolkitFrames::SetUp();
        ImGui::GetIO().KeyMap[ImGuiKey_Enter] = kEnter;
    }

    // One frame of the dialog's body; whether it asked for the search.
    bool draw(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        dialogs::DialogOutcome outcome;
        frame([&] { dialogs::redact_search_body(form, outcome); }, std::move(actions));
        return outcome.confirmed.has_value();
    }

    dialogs::RedactSearchForm form;
};

TEST_F(RedactFindTextRow, EnterSubmitsForOneFrameAndTheFieldIsThirtyPointsHigh) {
    EXPECT_FALSE(draw());
    const WidgetNode field = only("Text to find");
    ASSERT_TRUE(field.bounds);
    EXPECT_GE(field.bounds->y1 - field.bounds->y0, 30);
    EXPECT_FALSE(draw({{WidgetAction::Focus, field.id}}));
    EXPECT_FALSE(draw());
    ImGui::GetIO().AddInputCharactersUTF8("secret");
    EXPECT_FALSE(draw());
    EXPECT_EQ(form.phrase, "secret");
    ImGui::GetIO().KeysDown[kEnter] = true;
    const bool submitted = draw();
    ImGui::GetIO().KeysDown[kEnter] = false;
    EXPECT_TRUE(submitted);
    EXPECT_FALSE(draw()) << "the flag holds for that frame only";
}

}  // namespace
}  // namespace folionix::ui
