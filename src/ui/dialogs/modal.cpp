#include "ui/dialogs/modal.hpp"

#include <algorithm>
#include <string>

#include <imgui.h>

#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::dialogs {

float body_max_height(float area_height) {
    return std::max(area_height - 120, 200.0f);
}

bool begin_modal(std::string_view name, float width, float max_body_height) {
    const std::string id(name);
    const theme::Palette p = theme::palette();
    // The toolkit reads the backdrop colour when it renders the frame, not while the window is
    // begun, so it is set in the style rather than pushed.
    ImGui::GetStyle().Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, backdrop_alpha / 255.0f);
    if (!ImGui::IsPopupOpen(id.c_str()))
        ImGui::OpenPopup(id.c_str());

    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    const float tallest = max_body_height + 2 * modal_padding_y;
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, tallest));
    ImGui::PushStyleColor(ImGuiCol_PopupBg,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(p.popup_bg)));
    ImGui::PushStyleColor(ImGuiCol_Border, ImGui::ColorConvertU32ToFloat4(theme::packed(p.border)));
    ImGui::PushStyleVar(ImGuiStyleVar_PopupRounding, modal_rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, modal_rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_PopupBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(modal_padding_x, modal_padding_y));
    const bool open = widgets::begin_popup_modal(
        id.c_str(), nullptr,
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
            ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar(5);
    ImGui::PopStyleColor(2);
    return open;
}

void end_modal() {
    widgets::end_popup();
}

}  // namespace folionix::ui::dialogs
