#include "geom/order_quad.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace folionix::geom {
namespace {

constexpr double kConvexity = 1e-9;
constexpr double kArea = 1e-6;

// A key whose signed order is the IEEE total order of doubles (-0.0 before +0.0, NaNs at the
// ends), so that sorting is well defined for every input.
std::int64_t total_order_key(double v) {
    const auto bits = std::bit_cast<std::int64_t>(v);
    return bits ^ static_cast<std::int64_t>(static_cast<std::uint64_t>(bits >> 63) >> 1);
}

double cross(Point o, Point p, Point q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

}  // namespace

std::optional<Quad> order_quad(const Quad& points) {
    for (const Point& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return std::nullopt;
        }
    }
    double cx = 0;
    double cy = 0;
    for (const Point& p : points) {
        cx += p.x;
        cy += p.y;
    }
    cx /= 4;
    cy /= 4;

    struct Entry {
        Point point;
        std::int64_t angle;
    };
    std::array<Entry, 4> sorted{};
    for (std::size_t i = 0; i < 4; ++i) {
        const Point p = points[i];
        sorted[i] = {p, total_order_key(std::atan2(p.y - cy, p.x - cx))};
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Entry& l, const Entry& r) { return l.angle < r.angle; });

    std::size_t start = 0;
    for (std::size_t i = 1; i < 4; ++i) {
        const Point p = sorted[i].point;
        const Point s = sorted[start].point;
        if (total_order_key(p.x + p.y) < total_order_key(s.x + s.y)) {
            start = i;
        }
    }
    Quad ordered;
    for (std::size_t i = 0; i < 4; ++i) {
        ordered[i] = sorted[(start + i) % 4].point;
    }

    double min_x = ordered[0].x, max_x = ordered[0].x;
    double min_y = ordered[0].y, max_y = ordered[0].y;
    for (const Point& p : ordered) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    const double extent = std::max(max_x - min_x, max_y - min_y);
    const double extent_sq = extent * extent;

    // Every corner must turn the same way by a margin that scales with the size, which rejects
    // darts, collinear corners and self-crossing orders; the area test rejects slivers.
    double cross_sum = 0;  // four times the area
    for (std::size_t i = 0; i < 4; ++i) {
        const double turn = cross(ordered[i], ordered[(i + 1) % 4], ordered[(i + 2) % 4]);
        if (!(turn > kConvexity * extent_sq)) {
            return std::nullopt;
        }
        cross_sum += turn;
    }
    if (!(cross_sum / 2 > kArea * extent_sq)) {
        return std::nullopt;
    }
    return ordered;
}

}  // namespace folionix::geom
