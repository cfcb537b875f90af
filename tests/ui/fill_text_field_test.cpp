#include "ui/canvas/overlays/fill_text_field.hpp"

#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "toolkit_frames.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"

namespace folionix::ui::canvas {
namespace {

constexpr double kSize = 10;  // of the mark, points, at a page scale of 1

// The box drawn in real frames as the page view draws it: at the mark's size, as wide as the
// entry's rule makes it for the text it held when the frame began, or a fixed width.
class FillTextFieldFrames : public testing_frames::ToolkitFrames {
  protected:
    void draw(std::optional<float> fixed_width = std::nullopt) {
        frame([&] {
            ImGui::SetWindowFontScale(fill_text_font(kSize, 1) / ImGui::GetFont()->FontSize);
            const float width = fixed_width.value_or(fill_text_width(text, kSize, 1));
            fill_text_field(text, width, std::exchange(focus, false));
        });
    }
    float scroll() const {
        const ImGuiInputTextState* state = ImGui::GetInputTextState(ImGui::GetActiveID());
        return state != nullptr ? state->ScrollX : -1;
    }

    std::string text;
    bool focus = true;
};

// Typed at once into the empty box, the text reaches past its first width; once the box has
// grown round it, the box shows it from its first letter. A box too narrow for its text scrolls
// to keep the caret in sight, as any text field does.
TEST_F(FillTextFieldFrames, ShowsTheTextFromItsStartWhileItFits) {
    const std::string typed = "Filled by Anna, 31.12.2026 in Z\xC3\xBCrich";
    const struct {
        const char* what;
        std::optional<float> width;
        bool from_start;
    } cases[] = {{"the box grows with the text", std::nullopt, true},
                 {"the box stays narrow", fill_text_min_width, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        text.clear();
        focus = true;
        draw(c.width);
        draw(c.width);
        ASSERT_EQ(scroll(), 0) << "an empty box shows from its start";
        ImGui::GetIO().AddInputCharactersUTF8(typed.c_str());
        for (int i = 0; i < 3; ++i) draw(c.width);
        EXPECT_EQ(text, typed);
        if (c.from_start) {
            EXPECT_EQ(scroll(), 0);
        } else {
            EXPECT_GT(scroll(), 0);
        }
        ImGui::ClearActiveID();
    }
}

}  // namespace
}  // namespace folionix::ui::canvas
