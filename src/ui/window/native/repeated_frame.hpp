#pragma once

#include <cstdint>
#include <vector>

struct ImDrawData;

namespace folionix::ui {

// Tells a frame that would draw exactly what the window already shows. A software renderer
// spends tens of milliseconds filling the window's pixels each frame; a frame whose geometry,
// textures, size and background equal the last one drawn can keep the shown picture instead.
class RepeatedFrame {
public:
    // True when this frame equals the last one recorded; otherwise records it and answers false.
    // `textures` counts texture uploads and releases, so a texture number reused for other
    // pixels is never taken for the same picture.
    bool same_as_shown(const ImDrawData& draw, int framebuffer_width, int framebuffer_height,
                       std::uint32_t background, std::uint64_t textures);
    // The shown picture is lost (exposed, resized by the desktop): the next frame is drawn.
    void forget() { shown_.clear(); }

private:
    std::vector<std::uint8_t> shown_;
    std::vector<std::uint8_t> current_;
};

}  // namespace folionix::ui
