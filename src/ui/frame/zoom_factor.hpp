#pragma once

// The frame's zoom factor is the Ctrl+wheel zoom the frame's update takes from the wheel
// (`theme::State::input_zoom`); the window system reports no pinch. Those that zoom their content
// (page views, the card grid) read it and zoom when it is a step.
namespace folionix::ui::frame {

// Whether a factor zooms at all: differences of a thousandth or less are noise.
bool is_zoom_step(float factor);

}  // namespace folionix::ui::frame
