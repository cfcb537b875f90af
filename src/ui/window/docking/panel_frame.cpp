/*
 * Draws the home screen's body inside a scrolling child window with a transparent background and
 * fixed margins.
 */
#include "ui/window/docking/panel_frame.hpp"

#include <algorithm>

#include <imgui.h>

#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/home/home_screen.hpp"

namespace folionix::ui::widgets {
namespace {

constexpr float kSideMargin = 36;
constexpr float kTopMargin = 28;

}  // namespace

void panel_frame(AppCore& app, float width, float height) {
    // ImGui reads a zero or negative child size as relative to the space left, so an empty area
    // must stop here.
    if (width <= 0 || height <= 0)
        return;
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kSideMargin, kTopMargin));
    // The whole tab scrolls, whatever the content's height.
    begin_child("##home-panel", ImVec2(width, height), false,
                ImGuiWindowFlags_AlwaysUseWindowPadding);
    // A width of 800 leaves 728.
    home::body_callback(theme::palette(), app, std::max(width - 2 * kSideMargin, 0.0f));
    // ItemSpacing already precedes this dummy: with 4, 24 + 4 gives 28.
    ImGui::Dummy(ImVec2(0, kTopMargin - ImGui::GetStyle().ItemSpacing.y));
    end_child();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

}  // namespace folionix::ui::widgets
