#include "ui/commands/camera_pixels.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::camera {

PagePoint frame_corner_to_page(float x, float y, const PageFrame& page) {
    const double u = x / std::max(page.width, 0.001);
    const double v = y / std::max(page.height, 0.001);
    double uu = u, vv = v;
    switch (page.rotation) {
        case 90: uu = v, vv = 1 - u; break;
        case 180: uu = 1 - u, vv = 1 - v; break;
        case 270: uu = 1 - v, vv = u; break;
        default: break;
    }
    return {page.x0 + uu * (page.x1 - page.x0), page.y1 - vv * (page.y1 - page.y0)};
}

std::int64_t final_angle(std::int64_t rotation) {
    const std::int64_t angle = rotation % 360;
    return angle < 0 ? angle + 360 : angle;
}

}  // namespace folionix::ui::camera
