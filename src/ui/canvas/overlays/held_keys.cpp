#include "ui/canvas/overlays/held_keys.hpp"

#include <imgui.h>
#include <imgui_internal.h>

namespace folionix::ui::canvas {

void hold_keys(HeldKeys& held) {
    if (ImGui::GetActiveID() != 0 || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) return;
    ImGuiIO& io = ImGui::GetIO();
    for (const ImWchar c : io.InputQueueCharacters) held.characters.push_back(c);
    io.InputQueueCharacters.resize(0);
    const bool enter = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                       ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
    if (enter && !io.KeyCtrl) held.enter = true;
}

bool hand_over_keys(HeldKeys& held) {
    ImGuiIO& io = ImGui::GetIO();
    for (const char32_t c : held.characters) io.AddInputCharacter(static_cast<unsigned int>(c));
    held.characters.clear();
    const bool enter = held.enter;
    held.enter = false;
    return enter;
}

}  // namespace folionix::ui::canvas
