#include "ui/canvas/tools/insertion_mark.hpp"

#include <algorithm>
#include <cmath>

namespace folionix::ui::canvas {

namespace {

// Text turned further than this from the horizontal (radians) takes no mark between letters.
constexpr double level_tolerance = 0.02;

}  // namespace

std::optional<InsertionMark> snap_insertion_mark(const PageGeometry& page,
                                                 const render::PageText& text, ScreenPoint at) {
    if (page.rotation % 360 != 0) return std::nullopt;
    const std::optional<std::size_t> nearest = text.nearest_char({at.x, at.y});
    if (!nearest) return std::nullopt;
    const render::PageChar& c = text.chars[*nearest];
    // The quad runs along the writing direction: [0] and [1] are the low ends, [3] and [2]
    // the tops above them.
    const auto& q = c.quad;
    const double size = std::hypot(double(q[3].x) - q[0].x, double(q[3].y) - q[0].y);
    const double angle = std::atan2(double(c.dir.y), double(c.dir.x));
    if (!(size > 0) || !(std::abs(angle) <= level_tolerance)) return std::nullopt;
    const render::Box& r = c.rect;
    const float grow = (r.y1 - r.y0) / 2;
    if (!(at.x >= r.x0 - grow && at.x <= r.x1 + grow && at.y >= r.y0 - grow &&
          at.y <= r.y1 + grow)) {
        return std::nullopt;
    }
    const bool after = at.x >= (q[0].x + q[1].x) / 2;
    const render::Point base = after ? q[1] : q[0];
    const render::Point top = after ? q[2] : q[3];
    const double ux = double(top.x) - base.x;
    const double uy = double(top.y) - base.y;
    const double len = std::hypot(ux, uy);
    if (!std::isfinite(len) || !(len > 0)) return std::nullopt;
    const double x = base.x + 0.2 * ux;
    const double y = base.y + 0.2 * uy;
    const double height = std::clamp(len / 2, 4.0, 36.0);
    // The text's space runs down from the page's top-left; page units run up.
    const geom::Point anchor{page.x0 + x, page.y1 - y};
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y) || !std::isfinite(height)) {
        return std::nullopt;
    }
    return InsertionMark{anchor, height};
}

}  // namespace folionix::ui::canvas
