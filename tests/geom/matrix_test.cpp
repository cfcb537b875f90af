#include <gtest/gtest.h>

#include <limits>

#include "geom/matrix.hpp"

namespace folionix::geom {
namespace {

TEST(Matrix, ConcatAppliesFirstThenSecond) {
    const Matrix translate{1, 0, 0, 1, 5, 0};
    const Matrix scale{2, 0, 0, 2, 0, 0};
    EXPECT_EQ(Matrix::concat(translate, scale).transform_point({0, 0}), (Point{10, 0}));
    EXPECT_EQ(Matrix::concat(scale, translate).transform_point({0, 0}), (Point{5, 0}));
    // Every term of the product, with no entry left at a neutral value.
    const Matrix m1{1, 2, 3, 4, 5, 6};
    const Matrix m2{7, 8, 9, 10, 11, 12};
    EXPECT_EQ(Matrix::concat(m1, m2), (Matrix{25, 28, 57, 64, 100, 112}));
    EXPECT_EQ(Matrix::concat(Matrix::identity(), m1), m1);
}

TEST(Matrix, TransformRectNormalisesTheBoundingBox) {
    EXPECT_EQ(Matrix::identity().transform_rect({10, 20, 0, 0}), (Rect{0, 0, 10, 20}));
    EXPECT_EQ((Matrix{0, 1, -1, 0, 0, 0}).transform_rect({0, 0, 10, 20}), (Rect{-20, 0, 0, 10}));
    EXPECT_EQ((Matrix{2, 0, 0, 3, 1, 1}).transform_rect({1, 1, 2, 2}), (Rect{3, 4, 5, 7}));
}

TEST(Matrix, TransformRectPassesOverNonNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double max = std::numeric_limits<double>::max();
    // inf · 0 makes the x of two corners NaN; the other two (both +inf) still count, and the
    // minimum never drops below its finite starting value.
    const Rect r = (Matrix{inf, 0, 0, 1, 0, 0}).transform_rect({0, 0, 1, 1});
    EXPECT_EQ(r.x0, max);
    EXPECT_EQ(r.x1, inf);
    EXPECT_EQ(r.y0, 0);
    EXPECT_EQ(r.y1, 1);
    // All four x are NaN: the starting values remain.
    const Rect all = (Matrix{nan, 0, 0, 1, 0, 0}).transform_rect({0, 0, 1, 1});
    EXPECT_EQ(all, (Rect{max, 0, -max, 1}));
}

}  // namespace
}  // namespace folionix::geom
