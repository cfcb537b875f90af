#pragma once

#include <imgui.h>

#include "ui/theme/theme.hpp"

namespace folionix::ui::widgets {

// A panel's framed widgets while it lives: outlined 1 point wide in the palette's border colour,
// their corners and slider grabs rounded by `corner`. The toolkit then draws the outline alike in
// every state.
class OutlinedLook {
public:
    explicit OutlinedLook(float corner = 4) {
        ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, corner);
        ImGui::PushStyleVar(ImGuiStyleVar_GrabRounding, corner);
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
        ImGui::PushStyleColor(ImGuiCol_Border,
                              ImGui::ColorConvertU32ToFloat4(theme::packed(theme::palette().border)));
    }
    ~OutlinedLook() {
        ImGui::PopStyleColor();
        ImGui::PopStyleVar(3);
    }
    OutlinedLook(const OutlinedLook&) = delete;
    OutlinedLook& operator=(const OutlinedLook&) = delete;
};

}  // namespace folionix::ui::widgets
