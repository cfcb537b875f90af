#include "ui/frame/zoom_factor.hpp"

#include <cmath>

namespace folionix::ui::frame {

bool is_zoom_step(float factor) {
    return std::isfinite(factor) && std::fabs(factor - 1.0f) > 0.001f;
}

}  // namespace folionix::ui::frame
