#pragma once

#include <cstdint>
#include <optional>

#include "annot/measure/measure_error.hpp"
#include "annot/measure/snap_geometry.hpp"
#include "geom/point.hpp"

namespace folionix::annot::measure {

struct SnapKinds {
    bool endpoints = true;
    bool midpoints = true;
    bool intersections = true;
    bool path = true;
};

enum class SnapKind : std::uint8_t { Endpoint, Midpoint, Intersection, Path };

struct Snap {
    geom::Point point;
    double distance = 0;
    SnapKind kind = SnapKind::Endpoint;

    bool operator==(const Snap&) const = default;
};

inline constexpr double kMaxSnapTolerance = 10000;

// The drawn feature nearest the point within the tolerance: ends first, then middles, then
// crossings of the segments near the point; the nearest point of any segment only when none of
// those is in reach. Candidates closer by no more than 1e-9 keep the earlier one.
MeasureResultOf<std::optional<Snap>> snap_point(const SnapGeometry& geometry, geom::Point point,
                                                double tolerance, const SnapKinds& kinds);

// The point turned about the anchor to the nearest multiple of 45 degrees, same distance.
geom::Point constrain_angle(geom::Point anchor, geom::Point point);

}  // namespace folionix::annot::measure
