#include "engine/document/page_display.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::engine {
namespace {

// A box side this short would blow fractions up to infinity.
constexpr double kMinBoxSide = 0.001;

}  // namespace

std::optional<DisplayRect> page_rect_to_display(const PageInfo& page,
                                                 const std::array<UserPoint, 4>& corners) {
    const double box_w = std::max(static_cast<double>(page.x1) - page.x0, kMinBoxSide);
    const double box_h = std::max(static_cast<double>(page.y1) - page.y0, kMinBoxSide);
    DisplayRect out{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const UserPoint& p : corners) {
        // Fractions of the box, v upwards; then turned clockwise with the page.
        const double u = (p.x - page.x0) / box_w;
        const double v = (p.y - page.y0) / box_h;
        double a = u, b = v;
        switch (page.rotation) {
            case 90: a = v; b = 1 - u; break;
            case 180: a = 1 - u; b = 1 - v; break;
            case 270: a = 1 - v; b = u; break;
            default: break;
        }
        const double x = page.width * a;
        const double y = page.height * b;
        if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
        out.x0 = std::min(out.x0, x);
        out.y0 = std::min(out.y0, y);
        out.x1 = std::max(out.x1, x);
        out.y1 = std::max(out.y1, y);
    }
    return out;
}

}  // namespace folionix::engine
