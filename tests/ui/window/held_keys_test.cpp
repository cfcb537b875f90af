#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <string>
#include <utility>
#include <vector>

#include "support/headless_toolkit.hpp"
#include "ui/canvas/overlays/held_keys.hpp"

namespace folionix::ui::canvas {
namespace {

// A text field that has the keyboard, its caret at `caret`, and frames in which held keys are
// handed over to it just before it is drawn, as the paragraph box does.
class HeldField {
  public:
    HeldField(std::string start, int at) : text(std::move(start)), caret(at) {
        folionix::testing::create_headless_toolkit(ImVec2(800, 600));
    }
    ~HeldField() { ImGui::DestroyContext(); }
    HeldField(const HeldField&) = delete;
    HeldField& operator=(const HeldField&) = delete;

    // One frame; true when a held Enter came due.
    bool frame(const std::string& fresh = {}) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("box", nullptr, ImGuiWindowFlags_NoDecoration);
        if (!focused_) ImGui::SetKeyboardFocusHere();
        const ImGuiID field = ImGui::GetID("##field");
        bool enter = false;
        if (focused_) {
            for (const char c : fresh) ImGui::GetIO().AddInputCharacter(static_cast<unsigned char>(c));
            enter = hand_over_keys(held, field, [&](const HeldKey& key) { row_moves.push_back(key.key); });
        }
        ImGui::InputTextMultiline("##field", &text, ImVec2(300, 200));
        if (!focused_ && ImGui::GetActiveID() == field) {
            focused_ = true;
            ImGuiInputTextState* state = ImGui::GetInputTextState(field);
            state->Stb.cursor = state->Stb.select_start = state->Stb.select_end = caret;
        }
        ImGui::End();
        ImGui::Render();
        return enter;
    }

    // Frames until the field has the keyboard and its caret stands at the click.
    void focus() {
        for (int i = 0; i < 4 && !focused_; ++i) frame();
        ASSERT_TRUE(focused_);
    }

    std::string text;
    int caret = 0;
    HeldKeys held;
    std::vector<int> row_moves;

  private:
    bool focused_ = false;
};

TEST(HeldKeys, KeysPressedBeforeTheFieldHadTheKeyboardLandInTheOrderTyped) {
    struct Case {
        const char* what;
        std::string text;
        int caret;
        std::vector<std::variant<char32_t, HeldKey>> presses;
        std::string fresh;  // typed in the first frame the field takes the held keys
        std::string after;
    };
    const HeldKey ctrl_end{ImGuiKey_End, true, false};
    const HeldKey left{ImGuiKey_LeftArrow, false, false};
    const HeldKey backspace{ImGuiKey_Backspace, false, false};
    const HeldKey ctrl_backspace{ImGuiKey_Backspace, true, false};
    const std::vector<Case> cases{
        {"Ctrl+End goes to the text's end before the typing", "with the", 6,
         {ctrl_end, U' ', U'b', U'r'}, "", "with the br"},
        {"a key between characters", "ab", 2, {U'x', left, U'y'}, "z", "abyzx"},
        {"deletions before typing", "moving on", 6, {backspace, backspace, U'x'}, "", "movix on"},
        {"Ctrl+Backspace takes the word", "one two", 7, {ctrl_backspace, U'3'}, "", "one 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeldField field(c.text, c.caret);
        field.held.presses = c.presses;
        field.focus();
        field.frame(c.fresh);  // the held keys go in
        for (int i = 0; i < 4; ++i) field.frame();
        EXPECT_EQ(field.text, c.after);
        EXPECT_TRUE(field.held.presses.empty());
    }
}

// End moves by the rows the box shows, which show a deletion a frame later; the held Enter comes
// due once everything before it went in.
TEST(HeldKeys, ARowKeyAfterADeletionWaitsAFrameAndTheEnterComesLast) {
    HeldField field("typo here", 4);
    field.held.presses = {HeldKey{ImGuiKey_Backspace, false, false}, HeldKey{ImGuiKey_End, false, false},
                          U'x'};
    field.held.enter = true;
    field.focus();
    EXPECT_FALSE(field.frame());
    EXPECT_EQ(field.text, "typ here");
    EXPECT_TRUE(field.row_moves.empty());
    EXPECT_TRUE(field.frame());
    EXPECT_EQ(field.row_moves, std::vector<int>{ImGuiKey_End});
    EXPECT_EQ(field.text, "typx here");  // the test's row move leaves the caret where it was
}

}  // namespace
}  // namespace folionix::ui::canvas
