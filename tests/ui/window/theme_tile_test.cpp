#include "ui/window/widgets/theme_tile.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include "support/headless_toolkit.hpp"

namespace folionix::ui::widgets {
namespace {

// Frames of one tile at (20, 20) with 100 x 60 points of content, the pointer at `pointer`
// and the primary button down in the middle frame; whether any frame reported a click.
bool clicked(ImVec2 pointer, bool selected, bool content_reports) {
    bool any = false;
    for (const bool down : {false, true, false}) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = pointer;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("tiles", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::SetCursorScreenPos(ImVec2(20, 20));
        any |= theme_tile("Dark theme##tile", theme::palette_for(false), selected,
                          ImVec2(100, 60), [&](ImVec2) { return content_reports && down; });
        ImGui::End();
        ImGui::Render();
    }
    return any;
}

TEST(ThemeTile, ReportsClicksAnywhereOnTheCardChosenOrNot) {
    folionix::testing::create_headless_toolkit(ImVec2(400, 300));
    struct Case {
        const char* what;
        ImVec2 pointer;
        bool selected;
        bool content_reports;
        bool expected;
    };
    // The card is 116 x 76 points: content and an 8-point margin on each side.
    const Case cases[] = {
        {"on the content", {70, 50}, false, false, true},
        {"on the current choice", {70, 50}, true, false, true},
        {"in the bottom margin", {70, 92}, false, false, true},
        {"beside the card", {140, 50}, false, false, false},
        {"the content's own click", {300, 250}, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(clicked(c.pointer, c.selected, c.content_reports), c.expected);
    }
    ImGui::DestroyContext();
}

}  // namespace
}  // namespace folionix::ui::widgets
