#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "annot/measure/measure_error.hpp"
#include "annot/measure/scale.hpp"
#include "geom/point.hpp"

namespace folionix::annot::measure {

enum class MeasureKind : std::uint8_t { Distance = 0, Perimeter = 1, Area = 2 };

// "distance", "perimeter" or "area": the annotation subject and the CSV's Type column.
std::string_view kind_name(MeasureKind kind);

struct MeasureResult {
    std::string unit;
    std::string text;  // value with the scale's precision, a blank and the unit
    double value = 0;
    double delta_x = 0;
    double delta_y = 0;
    double angle = 0;  // degrees, -180..180
    double length = 0;
    double area = 0;
    MeasureKind kind = MeasureKind::Distance;

    bool operator==(const MeasureResult&) const = default;
};

// Neighbouring vertices closer than this are the same point.
inline constexpr double kSamePointDistance = 1e-6;
// Edges whose direction cross product is smaller than this are parallel.
inline constexpr double kParallelCross = 1e-12;

// The vertices against the rules of the kind: range, count, distinct neighbours and, for an
// area, a boundary that does not cross itself (a ring may repeat its first point at the end).
MeasureResultOf<void> validate_geometry(MeasureKind kind, std::span<const geom::Point> vertices);

// The measured figures under the scale. Checks the range and the scale, not the kind's rules.
MeasureResultOf<MeasureResult> compute(MeasureKind kind, std::span<const geom::Point> vertices,
                                       const Scale& scale);

}  // namespace folionix::annot::measure
