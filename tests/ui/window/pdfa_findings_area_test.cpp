// The PDF/A dialog's findings area: as tall as its one line before anything is verified and
// for a short report, at most 260 points for a long one, which then scrolls.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string_view>

#include "../toolkit_frames.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/dialog_host.hpp"

namespace folionix::ui {
namespace {

class PdfaFindingsArea : public testing_frames::ToolkitFrames {
  protected:
    // The height of the findings area after a few frames of the dialog's body.
    float area_height(const pdfa::PdfaState& shown) {
        App app;
        pdfa::PdfaState state = shown;
        for (int i = 0; i < 3; ++i) {
            frame([&] {
                dialogs::DialogOutcome outcome;
                dialogs::pdfa_body(app, state, outcome);
            });
        }
        for (const ImGuiWindow* window : GImGui->Windows) {
            if (std::string_view(window->Name).find("pdfa-findings") != std::string_view::npos)
                return window->Size.y;
        }
        ADD_FAILURE() << "no findings area";
        return 0;
    }
};

TEST_F(PdfaFindingsArea, IsAsTallAsItsContentUpTo260Points) {
    // One line of text and the area's padding above and below it.
    const auto one_line = [](float height) {
        const float line = ImGui::GetTextLineHeightWithSpacing();
        return height >= line + 16 && height < 2 * line + 16;
    };
    pdfa::PdfaState none;
    EXPECT_PRED1(one_line, area_height(none));
    pdfa::PdfaState empty;
    empty.findings.emplace();
    EXPECT_PRED1(one_line, area_height(empty));
    pdfa::PdfaState many;
    many.findings.emplace(40);
    EXPECT_EQ(area_height(many), 260);
}

}  // namespace
}  // namespace folionix::ui
