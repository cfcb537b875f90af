#pragma once

// What the last headless frame drew with one texture: the icon and picture tests read their
// rectangles back from the draw data.
#include <imgui.h>

#include <cstdint>
#include <vector>

namespace folionix::testing {

struct Quad {
    ImVec2 min, max;
};

// The rectangles the last frame drew with this texture (each image is one quad of six indices).
inline std::vector<Quad> images_of(std::uintptr_t texture) {
    std::vector<Quad> found;
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList& list = *data->CmdLists[l];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (reinterpret_cast<std::uintptr_t>(cmd.TextureId) != texture) continue;
            for (unsigned i = 0; i + 3 < cmd.ElemCount; i += 6) {
                const auto vertex = [&](unsigned k) {
                    return list.VtxBuffer[list.IdxBuffer[cmd.IdxOffset + i + k] + cmd.VtxOffset];
                };
                found.push_back({vertex(0).pos, vertex(2).pos});
            }
        }
    }
    return found;
}

}  // namespace folionix::testing
