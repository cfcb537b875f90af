#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ui/frame/frame_input.hpp"

// The places where the automation channel joins the frame. The window calls them in this
// order each frame; the channel's own files fill them in.
namespace folionix::ui {

struct AppCore;

namespace control {
// The automation channel's state, defined with the channel; null while the channel is off.
struct State;
}  // namespace control

// Before the toolkit's new frame: feed this frame's synthetic input (one input step per frame,
// press and release in separate frames). The first call starts the channel in `control` when
// "--control" (`control_path`) or the environment names a socket.
void apply_synthetic_input(AppCore& app, std::shared_ptr<control::State>& control,
                           const std::optional<std::string>& control_path, FrameInput& input);

// In the logic step, after external requests: answer finished requests, time out stale ones,
// take and dispatch new ones.
void handle_automation(AppCore& app, control::State* control, FrameInput& input,
                       WindowCommands& commands);

// After drawing, before the buffers are swapped: read the back buffer for a waiting screenshot.
void read_back_screenshot(control::State* control, int framebuffer_width, int framebuffer_height);

// Whether a screenshot waits for this frame, which must then be drawn even when it repeats the
// last one.
bool screenshot_wanted(const control::State* control);

}  // namespace folionix::ui
