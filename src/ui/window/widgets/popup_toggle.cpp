#include "ui/window/widgets/popup_toggle.hpp"

#include <imgui_internal.h>

namespace folionix::ui::widgets {

namespace {

int popup_level(ImGuiID popup) {
    const ImGuiContext& g = *GImGui;
    for (int i = 0; i < g.OpenPopupStack.Size; ++i) {
        if (g.OpenPopupStack[i].PopupId == popup) return i;
    }
    return -1;
}

// The memory slot beside the popup's own id.
ImGuiID press_key(ImGuiID popup) { return popup + 1; }

}  // namespace

bool popup_is_open(ImGuiID popup) { return popup_level(popup) >= 0; }

void note_popup_at_press(ImGuiID popup) {
    if (ImGui::IsItemActivated())
        ImGui::GetStateStorage()->SetBool(press_key(popup), popup_is_open(popup));
}

void toggle_popup(ImGuiID popup, bool from_press) {
    ImGuiStorage* memory = ImGui::GetStateStorage();
    const bool open_at_press = from_press && memory->GetBool(press_key(popup), false);
    memory->SetBool(press_key(popup), false);
    if (const int level = popup_level(popup); level >= 0) {
        ImGui::ClosePopupToLevel(level, true);
    } else if (!open_at_press) {
        ImGui::OpenPopupEx(popup);
    }
}

}  // namespace folionix::ui::widgets
