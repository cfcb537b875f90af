/*
 * Wraps caller-drawn items in a toolkit group, either directly in the current window or in a child
 * area that centres them vertically.
 */
#include "ui/widgets/row_layouts.hpp"

#include <algorithm>

#include <imgui.h>

#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

void horizontal_row(const std::function<void()>& content) {
    ImGui::BeginGroup();
    // Set inside the group and before the content, so that a plain text coming first lines up with
    // framed fields after it.
    ImGui::AlignTextToFramePadding();
    content();
    ImGui::EndGroup();
}

void centered_row(const char* id, const std::function<void()>& content) {
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // The height is kept at 1 or more because the toolkit reads a zero or negative child size as
    // relative to the space left.
    begin_child(id, ImVec2(avail.x, std::max(avail.y, 1.0f)), false,
                ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar();
    ImGui::SetCursorPosY(std::max(0.0f, (avail.y - ImGui::GetFrameHeight()) / 2));
    ImGui::BeginGroup();
    ImGui::AlignTextToFramePadding();
    content();
    ImGui::EndGroup();
    end_child();
}

}  // namespace folionix::ui::widgets
