#include "ui/window/frame/window_rescue.hpp"

#include <algorithm>
#include <utility>

namespace folionix::ui {
namespace {

// A side of at most this many points cannot show the window's own controls.
constexpr float kTinySide = 64.5f;
constexpr float kFallbackWidth = 1440;
constexpr float kFallbackHeight = 920;

}  // namespace

void rescue_tiny_window(WindowSizeFix& state, const FrameInput& input, WindowCommands& commands) {
    if (state.done) return;
    // Before the window is shown, or while it is minimised, its size says nothing yet.
    if (!input.window_inner_size || input.minimised) return;
    state.done = true;
    const auto [width, height] = *input.window_inner_size;
    if (width > kTinySide || height > kTinySide) return;
    // The placement that made it this small is not saved again.
    state.text.reset();
    if (input.monitor_size) {
        commands.inner_size = std::pair{std::min(0.9f * input.monitor_size->first, kFallbackWidth),
                                        std::min(0.9f * input.monitor_size->second, kFallbackHeight)};
    } else {
        commands.inner_size = std::pair{kFallbackWidth, kFallbackHeight};
    }
}

}  // namespace folionix::ui
