/*
 * Chooses between a recorded wheel zoom and the toolkit's factor, then separately tells whether a
 * factor is worth acting on.
 */
#include "ui/frame/zoom_factor.hpp"

#include <cmath>

namespace folionix::ui::frame {

float frame_zoom_factor(const std::optional<theme::WheelZoom>& recorded, std::uint64_t current_pass,
                        ToolkitZoom toolkit) {
    if (recorded && recorded->pass == current_pass && !toolkit.gesture_active)
        return recorded->factor;
    return toolkit.factor;
}

bool is_zoom_step(float factor) {
    // NaN and infinite factors are not steps.
    return std::isfinite(factor) && std::fabs(factor - 1.0f) > 0.001f;
}

}  // namespace folionix::ui::frame
