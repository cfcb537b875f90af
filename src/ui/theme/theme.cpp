#include "ui/theme/theme.hpp"

#include <imgui.h>

namespace folionix::ui::theme {

Palette palette(bool dark) {
    if (dark) return {{0xe8e8ebff, 0x9a9aa2ff, 0x2b2b30ff, 0x1e1e22ff, 0x3a3a40ff, 0x4d8ef7ff}, true};
    return {{0x1d1d1fff, 0x6e6e73ff, 0xffffffff, 0xf0f0f3ff, 0xe8e8ebff, 0x2c6fe0ff}, false};
}

std::uint32_t packed(std::uint32_t rgba) {
    return IM_COL32((rgba >> 24) & 0xff, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff);
}

void apply(bool dark) {
    if (ImGui::GetCurrentContext() == nullptr) return;
    if (dark) {
        ImGui::StyleColorsDark();
    } else {
        ImGui::StyleColorsLight();
    }
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0;
    style.FrameRounding = 4;
    style.WindowBorderSize = 0;
    style.WindowPadding = ImVec2(8, 8);
}

}  // namespace folionix::ui::theme
