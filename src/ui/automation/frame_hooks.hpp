#pragma once

#include "ui/automation/link.hpp"

struct ImGuiIO;

// The three places where the frame meets the automation channel besides its logic step. Each
// takes the link, or nullptr when automation is off (widgets are then still recorded, cheaply,
// so the wrappers behave the same either way).
namespace folionix::ui::control {

// Before the platform back end's new frame: takes this frame's share of the queued input.
const std::optional<InputBatch>& prepare_frame_input(Link* link);

// After the platform back end's new frame and before the toolkit's: writes the prepared input
// over the real input and starts recording this frame's widgets with the actions it carries.
void begin_frame_input(Link* link, ImGuiIO& io);

// After the frame's widgets are drawn: the recorded widget tree becomes the snapshot that
// ui.inspect, ui.click and ui.focus read.
void publish_widgets(Link* link);

// After rendering and before the buffer swap: reads the window back once for every screenshot
// asked for, so the next automation step can answer them. Sizes in physical pixels.
void capture_screenshots(Link* link, int framebuffer_width, int framebuffer_height);

}  // namespace folionix::ui::control
