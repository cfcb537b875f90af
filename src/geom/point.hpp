#pragma once

#include <array>

namespace folionix::geom {

struct Point {
    double x = 0;
    double y = 0;

    bool operator==(const Point&) const = default;
};

// Four corners in order.
using Quad = std::array<Point, 4>;

}  // namespace folionix::geom
