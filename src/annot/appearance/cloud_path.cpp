/*
 * Turns a polygon into a closed path of outward Bézier bumps. A first pass counts the scallops of
 * each edge and charges the total to the budget; a second pass writes the curves from those
 * counts. The winding direction decides which side is outward.
 */
#include "annot/appearance/cloud_path.hpp"

#include <fmt/format.h>

#include <cmath>

namespace folionix::annot {
namespace {

// Shorter edges get no scallops, which also keeps the unit vector below from dividing by zero.
constexpr double kShortestCloudEdge = 0.000001;
constexpr std::size_t kMaxScallopsPerEdge = 10000;

// +1 for a counter-clockwise (or degenerate) polygon, -1 for a clockwise one.
double cloud_orientation(const std::vector<Point>& points) {
    // The shoelace sum is twice the signed area. The square (0,0), (10,0), (10,10), (0,10) sums to
    // 200, so it gives +1; reversed, it gives -1.
    double sum = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        sum += a.x * b.y - a.y * b.x;
    }
    return sum >= 0 ? 1.0 : -1.0;
}

// Rounds to whole scallops so that they fill the edge exactly: length 100 with size 8 gives 6.25,
// hence 6 scallops of about 16.7. The limits are checked before the cast, since converting NaN or
// an out-of-range double to an integer is undefined.
std::size_t scallop_count(double length, double scallop_size) {
    const double count = std::round(length / (2 * scallop_size));
    if (!(count >= 1))
        return 1;
    if (count >= static_cast<double>(kMaxScallopsPerEdge))
        return kMaxScallopsPerEdge;
    return static_cast<std::size_t>(count);
}

}  // namespace

std::optional<std::string> cloud_path(const std::vector<Point>& points, double scallop_size,
                                      PathBudget& budget) {
    if (points.empty())
        return std::string("h\n");
    // Counted before anything is written, so a cloud over the budget costs no content.
    std::vector<std::size_t> counts(points.size(), 0);
    std::size_t total = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point p = points[i];
        const Point q = points[(i + 1) % points.size()];
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        if (length >= kShortestCloudEdge) {
            counts[i] = scallop_count(length, scallop_size);
            total += counts[i];
        }
    }
    if (!budget.take(total))
        return std::nullopt;

    const double sign = cloud_orientation(points);
    std::string path =
        fmt::format("{} {} m\n", format_number(points[0].x), format_number(points[0].y));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::size_t count = counts[i];
        if (count == 0)
            continue;  // too short to draw
        const Point p = points[i];
        const Point q = points[(i + 1) % points.size()];
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        const double ux = (q.x - p.x) / length;
        const double uy = (q.y - p.y) / length;
        const double step = length / static_cast<double>(count);
        // Control points at two thirds of the step make each curve close to a semicircle. A step
        // of 10 puts them 6.67 out, and the curve peaks at three quarters of that, 5, which is the
        // radius.
        const double bulge = 4.0 / 3.0 * 0.5 * step;
        // To the right of the edge for a counter-clockwise polygon: always outward.
        const Point offset{sign * bulge * uy, sign * bulge * -ux};
        for (std::size_t j = 0; j < count; ++j) {
            const Point from{p.x + static_cast<double>(j) * step * ux,
                             p.y + static_cast<double>(j) * step * uy};
            const Point to{p.x + static_cast<double>(j + 1) * step * ux,
                           p.y + static_cast<double>(j + 1) * step * uy};
            // The curve starts at the current point, so consecutive scallops join; from serves
            // just to place the first control point.
            path += write_curve_to({from.x + offset.x, from.y + offset.y},
                                   {to.x + offset.x, to.y + offset.y}, to);
        }
    }
    return path + "h\n";
}

}  // namespace folionix::annot
