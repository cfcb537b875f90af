#pragma once

#include "geom/point.hpp"
#include "geom/rect.hpp"

namespace folionix::geom {

// The affine matrix of PDF, [a b c d e f]: (x, y) maps to (a·x + c·y + e, b·x + d·y + f).
struct Matrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double e = 0;
    double f = 0;

    static constexpr Matrix identity() { return {}; }

    // The matrix that applies `first` and then `second` (row vectors, as PDF writes them). The cm
    // operator with operand M on the current matrix C gives concat(M, C).
    static Matrix concat(const Matrix& first, const Matrix& second);

    Point transform_point(Point p) const;
    // The bounding box of the four mapped corners. Non-number coordinates are passed over; when
    // all four are non-numbers in one axis, that axis keeps the starting values (largest finite
    // double as minimum, its negative as maximum).
    Rect transform_rect(const Rect& r) const;

    bool operator==(const Matrix&) const = default;
};

}  // namespace folionix::geom
