/*
 * Composes affine matrices and maps points and rectangles through them; transform_rect sends each
 * corner through transform_point and collects the extremes.
 */
#include "geom/matrix.hpp"

#include <cmath>
#include <limits>

namespace folionix::geom {

Matrix Matrix::concat(const Matrix& m1, const Matrix& m2) {
    // Order matters: scaling by 2 and then moving by 5 gives e = 5, the reverse e = 5 * 2 = 10.
    return Matrix{
        m1.a * m2.a + m1.b * m2.c,        m1.a * m2.b + m1.b * m2.d,
        m1.c * m2.a + m1.d * m2.c,        m1.c * m2.b + m1.d * m2.d,
        m1.e * m2.a + m1.f * m2.c + m2.e, m1.e * m2.b + m1.f * m2.d + m2.f,
    };
}

Point Matrix::transform_point(Point p) const {
    return {a * p.x + c * p.y + e, b * p.x + d * p.y + f};
}

Rect Matrix::transform_rect(const Rect& r) const {
    constexpr double kMax = std::numeric_limits<double>::max();
    // Starts inside out, so the first finite coordinate replaces both bounds of its axis.
    Rect out{kMax, kMax, -kMax, -kMax};
    const Point corners[] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}};
    for (const Point corner : corners) {
        const Point p = transform_point(corner);
        if (!std::isnan(p.x)) {
            out.x0 = std::fmin(out.x0, p.x);
            out.x1 = std::fmax(out.x1, p.x);
        }
        if (!std::isnan(p.y)) {
            out.y0 = std::fmin(out.y0, p.y);
            out.y1 = std::fmax(out.y1, p.y);
        }
    }
    return out;
}

}  // namespace folionix::geom
