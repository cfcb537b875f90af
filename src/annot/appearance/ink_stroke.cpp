/*
 * Turns the points of a freehand stroke into PDF curve operators. smooth_stroke computes the
 * pieces and write_ink_stroke joins their text, which continues from the current point the caller
 * has set.
 */
#include "annot/appearance/ink_stroke.hpp"

namespace folionix::annot {

std::vector<CurveSegment> smooth_stroke(const std::vector<Point>& points) {
    std::vector<CurveSegment> segments;
    if (points.size() < 2)
        return segments;
    segments.reserve(points.size() - 1);
    const std::size_t last = points.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
        const Point& from = points[i];
        const Point& to = points[i + 1];
        const Point& before = points[i == 0 ? 0 : i - 1];
        const Point& after = points[i + 2 <= last ? i + 2 : last];
        // For (0, 0), (6, 0), (12, 6) the first piece has controls (1, 0) and (4, -1) and ends at
        // (6, 0).
        segments.push_back({{from.x + (to.x - before.x) / 6, from.y + (to.y - before.y) / 6},
                            {to.x - (after.x - from.x) / 6, to.y - (after.y - from.y) / 6},
                            to});
    }
    return segments;
}

std::string write_ink_stroke(const std::vector<Point>& points) {
    std::string text;
    for (const CurveSegment& s : smooth_stroke(points))
        text += write_curve_to(s.control1, s.control2, s.end);
    return text;
}

}  // namespace folionix::annot
