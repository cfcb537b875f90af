#pragma once

#include <array>
#include <optional>

#include "geom/point.hpp"

namespace folionix::geom {

// A 3 × 3 projective matrix by rows, h[8] always 1: (x, y) maps to
// ((h0·x + h1·y + h2) / w, (h3·x + h4·y + h5) / w) with w = h6·x + h7·y + h8.
struct Homography {
    std::array<double, 9> h{1, 0, 0, 0, 1, 0, 0, 0, 1};

    Point transform_point(Point p) const;

    bool operator==(const Homography&) const = default;
};

// The homography that maps each `from` point to the `to` point at the same position, or none when
// a coordinate is not finite, the points are degenerate, or the solution does not reproduce the
// four pairs closely.
std::optional<Homography> perspective_transform(const std::array<Point, 4>& from,
                                                const std::array<Point, 4>& to);

}  // namespace folionix::geom
