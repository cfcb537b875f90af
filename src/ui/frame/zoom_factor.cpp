#include "ui/frame/zoom_factor.hpp"

#include <cmath>

namespace folionix::ui::frame {
namespace {

float usable_factor(float factor) {
    return std::isfinite(factor) && factor > 0 ? factor : 1.0f;
}

}  // namespace

float zoom_delta(const std::optional<RecordedZoom>& recorded, std::uint64_t current_pass,
                 std::optional<float> pinch, float frame_zoom) {
    if (recorded && recorded->pass == current_pass && !pinch) {
        return usable_factor(recorded->factor);
    }
    return usable_factor(pinch.value_or(frame_zoom));
}

bool is_zoom_step(float factor) {
    return std::isfinite(factor) && std::fabs(factor - 1.0f) > 0.001f;
}

}  // namespace folionix::ui::frame
