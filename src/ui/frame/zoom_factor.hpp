#pragma once

#include <cstdint>
#include <optional>

#include "ui/theme/theme_state.hpp"

// The frame's zoom factor: the Ctrl+wheel zoom the frame's update recorded for this toolkit pass,
// else the toolkit's own zoom input (a pinch while one is active). Those that zoom their content
// (page views, the card grid) read it and zoom when it is a step.
namespace folionix::ui::frame {

// What the toolkit itself reports for the frame: whether a multi-touch gesture is active and the
// zoom factor of the gesture, or of the frame's zoom input when there is none (1 for no zoom).
struct ToolkitZoom {
    bool gesture_active = false;
    float factor = 1;
};

// The recorded wheel factor when it was recorded in `current_pass` and no gesture is active;
// otherwise the toolkit's factor. A record from an earlier pass is stale.
float frame_zoom_factor(const std::optional<theme::WheelZoom>& recorded, std::uint64_t current_pass,
                        ToolkitZoom toolkit);

// Whether a factor zooms at all: differences of a thousandth or less are noise.
bool is_zoom_step(float factor);

}  // namespace folionix::ui::frame
