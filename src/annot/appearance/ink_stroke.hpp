#pragma once

#include <string>
#include <vector>

#include "annot/curve_text.hpp"

namespace folionix::annot {

// One cubic piece of a smoothed stroke.
struct CurveSegment {
    Point control1;
    Point control2;
    Point end;
};

// A freehand stroke as a smooth curve through every point (Catmull-Rom turned into cubic Bézier
// pieces, factor 1/6; the end points stand in for their missing neighbours): n - 1 segments for
// n points, none for fewer than two.
std::vector<CurveSegment> smooth_stroke(const std::vector<Point>& points);

// The curve operators of the smoothed stroke, without the move to its first point.
std::string write_ink_stroke(const std::vector<Point>& points);

}  // namespace folionix::annot
