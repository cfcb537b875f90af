#pragma once

#include <optional>

#include "geom/point.hpp"

namespace folionix::geom {

// Puts four corners in order around their centroid, starting at the corner with the smallest
// x + y (in image coordinates, y down: top-left, top-right, bottom-right, bottom-left). None when
// a coordinate is not finite or the quadrilateral is not clearly convex with a real area.
std::optional<Quad> order_quad(const Quad& points);

}  // namespace folionix::geom
