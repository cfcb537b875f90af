// The "Open file" tile of Home's recommended tools sits on the sunken ground, so it reads apart
// from the white tool tiles beside it.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <set>

#include "../toolkit_frames.hpp"
#include "ui/theme/theme.hpp"
#include "ui/window/app.hpp"
#include "ui/window/docking/panel_frame.hpp"

namespace folionix::ui {
namespace {

using HomeOpenTile = testing_frames::ToolkitFrames;

// Colours of the vertices painted inside a widget's rectangle, in every window of the frame.
std::set<ImU32> colours_inside(const WidgetNode& node) {
    std::set<ImU32> found;
    for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
        for (const ImDrawVert& v : window->DrawList->VtxBuffer) {
            if (v.pos.x >= node.bounds->x0 && v.pos.x <= node.bounds->x1 &&
                v.pos.y >= node.bounds->y0 && v.pos.y <= node.bounds->y1)
                found.insert(v.col);
        }
    }
    return found;
}

TEST_F(HomeOpenTile, TheOpenFileTileIsFilledWithTheSunkenGround) {
    App app;
    for (const bool dark : {false, true}) {
        const theme::Palette p = theme::palette_for(dark);
        theme::apply(dark);
        for (int i = 0; i < 2; ++i) {
            frame([&] {
                ImGui::SetCursorScreenPos(ImVec2(0, 0));
                // Scrolled down far enough that the last tile is in view.
                ImGui::SetNextWindowScroll(ImVec2(0, 300));
                widgets::panel_frame(app, 600, 400);
            });
        }
        const std::set<ImU32> inside = colours_inside(only("Open file"));
        EXPECT_TRUE(inside.contains(theme::packed(p.canvas_bg))) << "dark " << dark;
        EXPECT_FALSE(inside.contains(theme::packed(p.popup_bg))) << "dark " << dark;
    }
}

}  // namespace
}  // namespace folionix::ui
