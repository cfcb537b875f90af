#include "ui/window/native/zoom_delta.hpp"

#include <imgui.h>

#include "ui/frame/zoom_factor.hpp"

namespace folionix::ui {

float zoom_delta(const theme::State& theme) {
    const auto pass = static_cast<std::uint64_t>(ImGui::GetFrameCount());
    // The window system delivers no multi-touch gesture and the toolkit has no zoom input of its
    // own, so the toolkit's factor is always "no zoom".
    return frame::frame_zoom_factor(theme.wheel_zoom, pass, frame::ToolkitZoom{});
}

}  // namespace folionix::ui
