#include "ui/widgets/frame_outline.hpp"

#include <imgui.h>

namespace folionix::ui::widgets {

namespace {

// Drawn on the interface thread only.
std::optional<FrameOutlines> current_outlines;

}  // namespace

std::optional<FrameOutlines> frame_outlines() {
    return current_outlines;
}

FrameOutlinesScope::FrameOutlinesScope(FrameOutlines outlines) : before_(current_outlines) {
    current_outlines = outlines;
}

FrameOutlinesScope::~FrameOutlinesScope() {
    current_outlines = before_;
}

void outline_drawn_frame(std::string_view role) {
    if (!current_outlines)
        return;
    const bool text = role == "TextInput";
    const bool typing = text && ImGui::IsItemActive();
    if (!typing && !ImGui::IsItemHovered())
        return;
    if (!text && role != "CheckBox" && role != "RadioButton" && role != "ComboBox" &&
        role != "Slider")
        return;
    const ImU32 colour =
        theme::packed(typing ? current_outlines->typing : current_outlines->hovered);
    const float width = typing ? 1.5f : 1.0f;
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const float box = ImGui::GetFrameHeight();
    if (role == "RadioButton") {
        list.AddCircle(ImVec2(min.x + box / 2, min.y + box / 2), box / 2 - 0.5f, colour, 0, width);
        return;
    }
    const ImVec2 end = role == "CheckBox" ? ImVec2(min.x + box, min.y + box) : max;
    list.AddRect(min, end, colour, ImGui::GetStyle().FrameRounding, 0, width);
}

}  // namespace folionix::ui::widgets
