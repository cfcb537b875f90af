#pragma once

#include "ui/theme/theme_state.hpp"

namespace folionix::ui {

// The zoom factor of the current toolkit pass, 1 when nothing zooms: the Ctrl+wheel zoom the
// frame's update recorded for this pass, else the toolkit's own. Interface thread only.
float zoom_delta(const theme::State& theme);

}  // namespace folionix::ui
