#pragma once

#include <string>

#include "annot/format_number.hpp"

namespace folionix::annot {

struct Point {
    double x = 0;
    double y = 0;
};

// "x1 y1 x2 y2 x y c" and a line feed: one cubic segment (two control points, end point).
std::string write_curve_to(Point control1, Point control2, Point end);

}  // namespace folionix::annot
