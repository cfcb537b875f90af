#include "ui/window/widgets/inset_frame.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace folionix::ui::widgets {

InsetFrame::InsetFrame(Insets insets) : insets_(insets) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // The toolkit has a left indent but no right one: the right edge is narrowed in the two
    // rectangles its widgets measure the available width, wrapping and alignment from.
    work_right_ = window->WorkRect.Max.x;
    content_right_ = window->ContentRegionRect.Max.x;
    window->WorkRect.Max.x -= insets_.right;
    window->ContentRegionRect.Max.x -= insets_.right;
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + insets_.top);
    ImGui::Indent(insets_.left);
    ImGui::BeginGroup();
}

InsetFrame::~InsetFrame() {
    ImGui::EndGroup();
    ImGui::Unindent(insets_.left);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    window->WorkRect.Max.x = work_right_;
    window->ContentRegionRect.Max.x = content_right_;
    // The group moved the cursor below its items by the item spacing; the margin takes its place.
    const float below = ImGui::GetItemRectMax().y + insets_.bottom;
    window->DC.CursorPos.y = below;
    window->DC.CursorMaxPos.y = std::max(window->DC.CursorMaxPos.y, below);
}

}  // namespace folionix::ui::widgets
