/*
 * Finds the projective map that carries four points onto four others, by treating eight matrix
 * entries as unknowns of a linear system and eliminating. perspective_transform turns away
 * non-finite input, builds two equations per point pair, lets solve reduce them in place, and then
 * sends the source points through transform_point to check the answer. Failure at any stage comes
 * back as an empty optional. The ninth entry is fixed at 1, so a map that sends the origin to
 * infinity cannot be expressed.
 */
#include "geom/homography.hpp"

#include <cmath>
#include <utility>

namespace folionix::geom {
namespace {

// An absolute floor, not scaled to the coordinates, for both the pivots and the divisor w.
constexpr double kSingular = 1e-12;
constexpr double kTolerance = 1e-6;

using System = std::array<std::array<double, 9>, 8>;  // eight unknowns, augmented

bool all_finite(const std::array<Point, 4>& points) {
    for (const Point& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    return true;
}

// Gauss–Jordan elimination with partial pivoting; the unknowns h0..h7, or none when singular.
std::optional<std::array<double, 8>> solve(System& m) {
    for (std::size_t col = 0; col < 8; ++col) {
        // Largest magnitude wins; among equals the row further down.
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < 8; ++r) {
            if (std::fabs(m[r][col]) >= std::fabs(m[pivot][col])) {
                pivot = r;
            }
        }
        // Written as a negated comparison so that a NaN pivot fails too.
        if (!(std::fabs(m[pivot][col]) >= kSingular)) {
            return std::nullopt;
        }
        std::swap(m[col], m[pivot]);
        // Rows above the pivot are cleared as well, so no back substitution follows: each unknown
        // is its row's constant over its diagonal entry.
        for (std::size_t r = 0; r < 8; ++r) {
            if (r == col) {
                continue;
            }
            const double factor = m[r][col] / m[col][col];
            if (factor == 0.0) {
                continue;
            }
            for (std::size_t k = 0; k < 9; ++k) {
                m[r][k] -= m[col][k] * factor;
            }
        }
    }
    std::array<double, 8> unknowns{};
    for (std::size_t i = 0; i < 8; ++i) {
        unknowns[i] = m[i][8] / m[i][i];
        if (!std::isfinite(unknowns[i])) {
            return std::nullopt;
        }
    }
    return unknowns;
}

}  // namespace

Point Homography::transform_point(Point p) const {
    const double w = h[6] * p.x + h[7] * p.y + h[8];
    return {(h[0] * p.x + h[1] * p.y + h[2]) / w, (h[3] * p.x + h[4] * p.y + h[5]) / w};
}

std::optional<Homography> perspective_transform(const std::array<Point, 4>& from,
                                                const std::array<Point, 4>& to) {
    if (!all_finite(from) || !all_finite(to)) {
        return std::nullopt;
    }
    System m{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto [x, y] = from[i];
        const auto [X, Y] = to[i];
        // X = (h0·x + h1·y + h2) / (h6·x + h7·y + 1), multiplied out and sorted by unknown. The
        // pair (2, 3) to (10, 20) gives 2, 3, 1, 0, 0, 0, -20, -30 | 10.
        m[2 * i] = {x, y, 1, 0, 0, 0, -X * x, -X * y, X};
        m[2 * i + 1] = {0, 0, 0, x, y, 1, -Y * x, -Y * y, Y};
    }
    const auto u = solve(m);
    if (!u) {
        return std::nullopt;
    }
    const Homography result{
        {(*u)[0], (*u)[1], (*u)[2], (*u)[3], (*u)[4], (*u)[5], (*u)[6], (*u)[7], 1.0}};
    // Near-singular systems can pass the pivot test and still give a matrix that misses the
    // points; only a solution that reproduces all four pairs is accepted.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto [x, y] = from[i];
        const auto [X, Y] = to[i];
        const double w = result.h[6] * x + result.h[7] * y + 1.0;
        if (!std::isfinite(w) || std::fabs(w) < kSingular) {
            return std::nullopt;
        }
        const Point mapped = result.transform_point(from[i]);
        if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y)) {
            return std::nullopt;
        }
        // The margin grows with the target: (300, -500) allows 501 * 1e-6 = 0.000501. Adding 1
        // keeps it above zero for a target at the origin.
        const double allowed = (std::fmax(std::fabs(X), std::fabs(Y)) + 1.0) * kTolerance;
        if (!(std::fabs(mapped.x - X) <= allowed) || !(std::fabs(mapped.y - Y) <= allowed)) {
            return std::nullopt;
        }
    }
    return result;
}

}  // namespace folionix::geom
