#pragma once

#include <optional>
#include <string>

#include "ui/frame/frame_input.hpp"

namespace folionix::ui {

// The placement the window was restored at (the storage's "window" text) and whether its first
// real size was looked at.
struct WindowSizeFix {
    std::optional<std::string> text;
    bool done = false;
};

// A window restored from a placement too small to use (a few points across) gets a usable size
// once, on the first frame the window system reports its size.
void rescue_tiny_window(WindowSizeFix& state, const FrameInput& input, WindowCommands& commands);

}  // namespace folionix::ui
