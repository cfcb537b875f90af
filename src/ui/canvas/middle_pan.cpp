#include "ui/canvas/middle_pan.hpp"

#include <cmath>

namespace folionix::ui::canvas {

ScreenPoint middle_pan_input(MiddlePan& pan, const MiddlePanInput& input, ScreenRect visible_view) {
    pan.engaged = input.press.has_value() || input.released || pan.active || input.held;
    if (!input.window_has_pointer) {
        pan.active = false;
        pan.last = {};
        return {};
    }
    if (input.press && !pan.active && !input.other_interaction && input.view_on_top &&
        visible_view.contains(*input.press)) {
        pan.active = true;
        pan.last = *input.press;
    }
    if (!pan.active || !input.pointer)
        return {};
    const ScreenPoint delta{input.pointer->x - pan.last.x, input.pointer->y - pan.last.y};
    pan.last = *input.pointer;
    pan.active = input.held;
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y))
        return {};
    return delta;
}

}  // namespace folionix::ui::canvas
