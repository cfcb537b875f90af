/*
 * Checks the two steps that straighten a photographed page: order_quad puts four corners in a
 * fixed order, and perspective_transform finds the matrix that takes one set of four points to
 * another. Corners correspond by index, so both sides must list them in the same order. Either
 * function gives an empty result when the points do not span a usable quadrilateral, and the tests
 * check for that before reading a value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geom/order_quad.hpp"
#include "geom/homography.hpp"

namespace folionix::geom {
namespace {

using Points = std::array<Point, 4>;

constexpr Points kUnitSquare{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

TEST(Perspective, ScalingSquare) {
    const auto h = perspective_transform(kUnitSquare, {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}});
    ASSERT_TRUE(h);
    // Nine entries for x' = 2x and y' = 2y, with the last scaled to 1. A matrix is unchanged in
    // effect by a common factor, so the comparison needs that scaling.
    const double expected[9] = {2, 0, 0, 0, 2, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(h->h[i], expected[i], 1e-12) << i;
    }
}

TEST(Perspective, MapsEachCornerOfAGenuinePerspective) {
    // Output image corners onto a photographed, tilted page.
    const Points from{{{0, 0}, {800, 0}, {800, 1000}, {0, 1000}}};
    const Points to{{{112.5, 80.25}, {901, 130}, {950.75, 1210}, {60, 1150.5}}};
    const auto h = perspective_transform(from, to);
    ASSERT_TRUE(h);
    EXPECT_NE(h->h[6], 0.0);  // not merely affine
    for (int i = 0; i < 4; ++i) {
        const Point p = h->transform_point(from[i]);
        // Looser than the 1e-12 above, as coordinates here run to about a thousand.
        EXPECT_NEAR(p.x, to[i].x, 1e-6);
        EXPECT_NEAR(p.y, to[i].y, 1e-6);
    }
}

TEST(Perspective, DegenerateOrNonFiniteInputGivesNone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Points square{{{0, 0}, {2, 0}, {2, 2}, {0, 2}}};
    // Three source points on one line.
    EXPECT_FALSE(perspective_transform({{{0, 0}, {1, 0}, {2, 0}, {0, 1}}}, square));
    // All four on the same spot.
    EXPECT_FALSE(perspective_transform({{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}, square));
    // One bad coordinate is enough, in the source points here and in the target points on the next
    // line.
    EXPECT_FALSE(perspective_transform({{{0, 0}, {1, 0}, {1, inf}, {0, 1}}}, square));
    EXPECT_FALSE(perspective_transform(kUnitSquare, {{{0, 0}, {nan, 0}, {2, 2}, {0, 2}}}));
}

TEST(OrderQuad, StartsTopLeftAndGoesAround) {
    // The input jumps across the diagonal first, so following it as given would cross itself.
    const auto q = order_quad({{{10, 10}, {0, 0}, {10, 0}, {0, 10}}});
    ASSERT_TRUE(q);
    EXPECT_EQ(*q, (Quad{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}));
    // A rotated, skewed page from a photograph, given in scrambled order.
    const auto tilted = order_quad({{{900, 1200}, {110, 90}, {60, 1150}, {880, 60}}});
    ASSERT_TRUE(tilted);
    // The start is (110, 90), whose x + y of 200 is the smallest. It is neither the leftmost
    // corner, (60, 1150), nor the topmost, (880, 60). The corners come back with their exact
    // values, only reordered.
    EXPECT_EQ(*tilted, (Quad{{{110, 90}, {880, 60}, {900, 1200}, {60, 1150}}}));
}

TEST(OrderQuad, RejectsWhatIsNotClearlyConvex) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The dart's corner (3, 3) lies inside the triangle of the other three. The sliver is convex,
    // but at 1000 by 0.0001 it is too thin to count as a page.
    const Quad rejected[] = {
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}},              // on one line
        {{{0, 0}, {10, 0}, {3, 3}, {0, 10}}},            // dart: one corner points inwards
        {{{0, 0}, {1000, 0}, {1000, 1e-4}, {0, 1e-4}}},  // sliver
        {{{5, 5}, {5, 5}, {5, 5}, {5, 5}}},              // a single point
    };
    for (std::size_t i = 0; i < std::size(rejected); ++i) {
        EXPECT_FALSE(order_quad(rejected[i])) << i;
    }
    EXPECT_FALSE(order_quad({{{0, 0}, {10, 0}, {10, nan}, {0, 10}}}));
}

}  // namespace
}  // namespace folionix::geom
