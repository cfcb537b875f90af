/*
 * Checks measured vertices and turns them into length, area, offsets, angle and text under a
 * scale. Both entry points start with the same range check, but only validate_geometry applies the
 * rules of the kind, so a caller that needs those calls it before compute. The crossing test
 * relies on the earlier checks having bounded the coordinates and the vertex count.
 */
#include "annot/measure/measurement.hpp"

#include <cmath>

namespace folionix::annot::measure {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

bool vertices_in_range(std::span<const geom::Point> vertices) {
    if (vertices.size() > kMaxVertices) {
        return false;
    }
    for (const geom::Point& p : vertices) {
        for (const double v : {p.x, p.y}) {
            // The finite test is needed beside the limit: NaN compares false with everything and
            // would pass the second condition alone.
            if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) {
                return false;
            }
        }
    }
    return true;
}

double vertex_gap(geom::Point a, geom::Point b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Solves p + s * d1 = q + t * d2 and reports a crossing when both parameters lie in 0..1, ends
// included. For (0,0)-(2,2) against (0,2)-(2,0), w is -8 and s and t are both 0.5, so they cross.
// Near-parallel edges are left out before the division by w.
bool edges_cross(geom::Point p, geom::Point p_end, geom::Point q, geom::Point q_end) {
    const geom::Point d1{p_end.x - p.x, p_end.y - p.y};
    const geom::Point d2{q_end.x - q.x, q_end.y - q.y};
    const double w = d1.x * d2.y - d1.y * d2.x;
    if (!std::isfinite(w) || std::fabs(w) < kParallelCross) {
        return false;
    }
    const double s = (d2.y * (q.x - p.x) - d2.x * (q.y - p.y)) / w;
    const double t = (d1.y * (q.x - p.x) - d1.x * (q.y - p.y)) / w;
    return s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

bool boundary_crosses_itself(std::span<const geom::Point> ring) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Neighbouring edges share a vertex, which the inclusive test would report, so j starts
        // two further on. A triangle therefore has no pair to test, and the vertex limit keeps the
        // quadratic loop to about two million pairs.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue;  // these two share the first vertex
            }
            if (edges_cross(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n])) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::string_view kind_name(MeasureKind kind) {
    switch (kind) {
        case MeasureKind::Distance:
            return "distance";
        case MeasureKind::Perimeter:
            return "perimeter";
        case MeasureKind::Area:
            return "area";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "distance";
}

MeasureResultOf<void> validate_geometry(MeasureKind kind, std::span<const geom::Point> vertices) {
    if (!vertices_in_range(vertices)) {
        return measure_failure(kGeometryRangeMessage);
    }
    if (kind == MeasureKind::Distance && vertices.size() != 2) {
        return measure_failure("distance needs exactly two points");
    }
    if (kind == MeasureKind::Perimeter && vertices.size() < 2) {
        return measure_failure("perimeter needs at least two points");
    }
    if (kind == MeasureKind::Area && vertices.size() < 3) {
        return measure_failure("area needs at least three points");
    }
    std::span<const geom::Point> ring = vertices;
    // A closed ring A, B, C, A is checked as A, B, C. With the repeat kept, edges AB and CA would
    // count as non-neighbours touching at A and be reported as crossing. Requiring four points
    // leaves at least three after the drop.
    if (kind == MeasureKind::Area && ring.size() >= 4 &&
        vertex_gap(ring.back(), ring.front()) < kSamePointDistance) {
        ring = ring.first(ring.size() - 1);
    }
    // Writing the bound as i + 1 < size avoids the unsigned wrap that size - 1 would give on an
    // empty span.
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        if (!(vertex_gap(ring[i], ring[i + 1]) >= kSamePointDistance)) {
            return measure_failure("adjacent measurement vertices must be distinct");
        }
    }
    if (kind == MeasureKind::Area && boundary_crosses_itself(ring)) {
        return measure_failure("area boundary must not intersect itself");
    }
    return {};
}

MeasureResultOf<MeasureResult> compute(MeasureKind kind, std::span<const geom::Point> vertices,
                                       const Scale& scale) {
    if (!vertices_in_range(vertices)) {
        return measure_failure(kGeometryRangeMessage);
    }
    if (auto valid = scale.validate(); !valid) {
        return std::unexpected(valid.error());
    }
    MeasureResult result;
    result.kind = kind;
    double length = 0;
    // The axis factors apply to each step before hypot, since they may differ. No closing edge is
    // added, so for an area this is the length of the path as given.
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
        length += std::hypot((vertices[i + 1].x - vertices[i].x) * scale.x_factor,
                             (vertices[i + 1].y - vertices[i].y) * scale.y_factor);
    }
    result.length = length * scale.distance_factor;
    if (vertices.size() >= 3) {
        // Shoelace sum over offsets from the first vertex, which keeps the products small for
        // shapes far from the origin. A 4 by 3 rectangle sums to 12 in size, and with both axis
        // factors 0.5 and an area factor of 1 it measures 3. The absolute value makes the winding
        // direction irrelevant.
        const geom::Point o = vertices.front();
        double sum = -0.0;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const geom::Point a = vertices[i];
            const geom::Point b = vertices[(i + 1) % vertices.size()];
            sum += ((a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x)) * 0.5;
        }
        result.area = scale.y_factor * (std::fabs(sum) * scale.x_factor) * scale.area_factor;
    }
    if (!vertices.empty()) {
        result.delta_x = (vertices.back().x - vertices.front().x) * scale.x_factor;
        result.delta_y = (vertices.back().y - vertices.front().y) * scale.y_factor;
    }
    // Uses the scaled offsets, so unequal axis factors turn the angle. Without vertices both
    // offsets keep their zero default and the angle is 0.
    result.angle = std::atan2(result.delta_y, result.delta_x) * kDegreesPerRadian;
    const bool area = kind == MeasureKind::Area;
    result.value = area ? result.area : result.length;
    result.unit = area ? scale.area_unit : scale.unit;
    result.text = format_measured_value(result.value, scale.precision, result.unit);
    return result;
}

}  // namespace folionix::annot::measure
