#include "ui/window/docking/panel_frame.hpp"

#include <algorithm>
#include <vector>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/frame/floating_look.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/home/home_screen.hpp"

namespace folionix::ui::widgets {
namespace {

constexpr float kSideMargin = 36;
constexpr float kTopMargin = 28;
// The narrowest content the page keeps beside a floating panel.
constexpr float kCardWidth = 280;

}  // namespace

void panel_frame(AppCore& app, float width, float height) {
    if (width <= 0 || height <= 0)
        return;
    // A panel floated off the left column lands over the start of the content: begin past it.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    std::vector<frame::AreaBox> windows;
    for (const auto& window : app.settings.docking.layout.floating) {
        const auto& r = window.rect;
        windows.push_back({r[0], r[1], r[0] + r[2], r[1] + r[3]});
    }
    const float inset = frame::inset_past_floating(
        {origin.x, origin.y, origin.x + width, origin.y + height}, windows,
        kCardWidth + 2 * kSideMargin);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kSideMargin, kTopMargin));
    // The whole tab scrolls, whatever the content's height.
    begin_child("##home-panel", ImVec2(width, height), false,
                ImGuiWindowFlags_AlwaysUseWindowPadding);
    // Indenting by nothing would indent by the style's default step.
    if (inset > 0)
        ImGui::Indent(inset);
    home::home_screen(app, std::max(width - 2 * kSideMargin - inset, 0.0f));
    if (inset > 0)
        ImGui::Unindent(inset);
    ImGui::Dummy(ImVec2(0, kTopMargin - ImGui::GetStyle().ItemSpacing.y));
    end_child();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

}  // namespace folionix::ui::widgets
