#pragma once

#include <imgui.h>

namespace folionix::testing {

// A toolkit context without a window: no settings file, a fixed display size, and a font atlas
// built in memory so frames can lay out text. The caller destroys it with ImGui::DestroyContext.
inline void create_headless_toolkit(ImVec2 display_size) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = display_size;
    io.DeltaTime = 1.0f / 60;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

}  // namespace folionix::testing
