#pragma once

#include "ui/frame/frame_input.hpp"

// The places where the automation channel joins the frame. The window calls them in this
// order each frame; the channel's own files fill them in.
namespace folionix::ui {

struct App;

// Before the toolkit's new frame: feed this frame's synthetic input (one input step per frame,
// press and release in separate frames).
void apply_synthetic_input(App& app, FrameInput& input);

// In the logic step, after external requests: answer finished requests, time out stale ones,
// take and dispatch new ones.
void handle_automation(App& app, FrameInput& input, WindowCommands& commands);

// After drawing, before the buffers are swapped: read the back buffer for a waiting screenshot.
void read_back_screenshot(App& app, int framebuffer_width, int framebuffer_height);

// Whether a screenshot waits for this frame, which must then be drawn even when it repeats the
// last one.
bool screenshot_wanted(const App& app);

}  // namespace folionix::ui
