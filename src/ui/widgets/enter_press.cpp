#include "ui/widgets/enter_press.hpp"

#include <GLFW/glfw3.h>
#include <imgui_internal.h>

namespace folionix::ui::widgets {

namespace {

// A key held down this long has neither just been pressed nor is it repeating: the toolkit's
// frame step is lost in the float's precision.
constexpr float held_past_repeats = 1e9f;

bool counts(const KeyEvent& key, bool plain_enter_submits) {
    if (!key.pressed || key.consumed)
        return false;
    if (key.key != GLFW_KEY_ENTER && key.key != GLFW_KEY_KP_ENTER)
        return false;
    if ((key.mods & (ModAlt | ModShift)) != 0)
        return false;
    return plain_enter_submits || (key.mods & (ModCtrl | ModSuper)) != 0;
}

// The toolkit no longer sees this frame's Enter as pressed.
void hide_enter_from_toolkit() {
    ImGuiIO& io = ImGui::GetIO();
    for (const ImGuiKey key : {ImGuiKey_Enter, ImGuiKey_KeyPadEnter}) {
        const int index = io.KeyMap[key];
        if (index >= 0 && index < IM_ARRAYSIZE(io.KeysDown) && io.KeysDown[index])
            io.KeysDownDuration[index] = held_past_repeats;
    }
}

}  // namespace

bool take_toolkit_ctrl_enter(ImGuiID id) {
    if (ImGui::GetActiveID() != id)
        return false;
    const ImGuiIO& io = ImGui::GetIO();
    if (!(io.KeyCtrl || io.KeySuper) || io.KeyAlt || io.KeyShift)
        return false;
    bool pressed = false;
    for (const ImGuiKey key : {ImGuiKey_Enter, ImGuiKey_KeyPadEnter}) {
        const int index = io.KeyMap[key];
        pressed = pressed || (index >= 0 && index < IM_ARRAYSIZE(io.KeysDown) &&
                              ImGui::IsKeyPressed(index, false));
    }
    if (pressed)
        hide_enter_from_toolkit();
    return pressed;
}

bool take_enter_press(FrameInput& input, ImGuiID id, bool plain_enter_submits) {
    if (ImGui::GetActiveID() != id)
        return false;
    bool taken = false;
    for (KeyEvent& key : input.keys) {
        if (!counts(key, plain_enter_submits))
            continue;
        key.consumed = true;
        taken = true;
    }
    if (!taken)
        return false;
    hide_enter_from_toolkit();
    return true;
}

}  // namespace folionix::ui::widgets
