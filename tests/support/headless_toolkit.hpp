#pragma once

#include <imgui.h>

#include <functional>
#include <utility>
#include <vector>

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

// The window's draw list of a frame that drew `shapes` in turn over the whole display, with no
// padding and no background, and the index range of each shape in it; the frame is rendered, so
// ImGui::GetDrawData() holds it.
struct ShapesFrame {
    ImDrawList& list;
    std::vector<std::pair<int, int>> ranges;
};
inline ShapesFrame draw_shapes_frame(const std::vector<std::function<void(ImDrawList&)>>& shapes) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("frame", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    std::vector<std::pair<int, int>> ranges;
    for (const auto& shape : shapes) {
        const int start = list.IdxBuffer.Size;
        shape(list);
        ranges.emplace_back(start, list.IdxBuffer.Size);
    }
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::Render();
    return {list, std::move(ranges)};
}

}  // namespace folionix::testing
