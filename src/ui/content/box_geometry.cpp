#include "ui/content/box_geometry.hpp"

#include <algorithm>

namespace folionix::ui::content {

namespace {

constexpr float edge_reach = 6;  // pixels outside a box that still grab its edge

std::optional<BoxHit> hit_on_box(const ScreenBox& b, float x, float y, bool edge_zones) {
    const bool inside = x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3];
    if (!edge_zones) {
        return inside ? std::optional(BoxHit::Inside) : std::nullopt;
    }
    if (y < b[1] - edge_reach || y > b[3] + edge_reach) {
        return std::nullopt;
    }
    const float zone = std::min((b[2] - b[0]) / 4, edge_reach);
    const float dl = x - b[0];
    const float dr = b[2] - x;
    const bool near_left = dl >= -edge_reach && dl <= zone;
    if (dr >= -edge_reach) {
        if (near_left) {
            // In a box narrower than both zones the nearer edge wins.
            return dr <= zone && dl > dr ? BoxHit::RightEdge : BoxHit::LeftEdge;
        }
        if (dr <= zone)
            return BoxHit::RightEdge;
    } else if (near_left) {
        return BoxHit::LeftEdge;
    }
    return inside ? std::optional(BoxHit::Inside) : std::nullopt;
}

}  // namespace

std::optional<std::pair<std::size_t, BoxHit>> hit_test_boxes(std::span<const ScreenBox> boxes,
                                                             float x, float y, bool edge_zones) {
    // A box the point lies in comes before the reach of another's edges: lines set close
    // together (a scan's recognised lines end at one margin) would otherwise hand a click on one
    // line's last letters to the edge of the line below.
    for (const bool inside_only : {true, false}) {
        for (std::size_t i = boxes.size(); i-- > 0;) {
            const ScreenBox& b = boxes[i];
            if (inside_only && !(x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3]))
                continue;
            if (const auto hit = hit_on_box(b, x, y, edge_zones)) {
                return std::pair{i, *hit};
            }
        }
    }
    return std::nullopt;
}

}  // namespace folionix::ui::content

namespace folionix::ui::edit_text {

namespace {

// Fractions of a page turned by the view's rotation; an unknown rotation counts as none.
std::array<double, 2> rotated_fraction(std::array<double, 2> f, int rotation) {
    switch (rotation) {
        case 90:
            return {f[1], 1 - f[0]};
        case 180:
            return {1 - f[0], 1 - f[1]};
        case 270:
            return {1 - f[1], f[0]};
        default:
            return f;
    }
}

}  // namespace

std::optional<MappedRect> map_rect_between_pages(const SourcePlacement& source,
                                                 std::span<const PageGeometry> targets,
                                                 std::size_t target,
                                                 const std::array<float, 4>& rect) {
    if (target >= targets.size()) {
        return std::nullopt;
    }
    const PageGeometry& to = targets[target];
    const double screen_w = std::max<double>(source.screen[2] - source.screen[0], 0.001);
    const double screen_h = std::max<double>(source.screen[3] - source.screen[1], 0.001);
    double xs[2], ys[2];
    for (int corner = 0; corner < 2; ++corner) {
        const std::array<double, 2> u = {(rect[corner * 2] - source.screen[0]) / screen_w,
                                         (rect[corner * 2 + 1] - source.screen[1]) / screen_h};
        std::array<double, 2> p = rotated_fraction(u, source.rotation);
        p = {p[0] * source.page_size[0] / std::max(to.page_size[0], 0.001),
             p[1] * source.page_size[1] / std::max(to.page_size[1], 0.001)};
        const std::array<double, 2> f = rotated_fraction(p, to.rotation);
        xs[corner] = to.box[0] + f[0] * (to.box[2] - to.box[0]);
        ys[corner] = to.box[3] - f[1] * (to.box[3] - to.box[1]);
    }
    return MappedRect{{std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::max(xs[0], xs[1]),
                       std::max(ys[0], ys[1])},
                      to.rotation};
}

}  // namespace folionix::ui::edit_text
