#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "annot/measure/measure_error.hpp"
#include "cos/object.hpp"
#include "geom/point.hpp"

namespace folionix::annot::measure {

// How user-space lengths and areas become real-world values: a step (dx, dy) measures
// hypot(dx * x_factor, dy * y_factor) * distance_factor in `unit`; an area s measures
// s * x_factor * y_factor * area_factor in `area_unit`.
struct Scale {
    std::string unit;
    std::string area_unit;
    std::string ratio;  // as people read it, e.g. "1 pt = 0.013888888888888888 in"; may be empty
    double x_factor = 1;
    double y_factor = 1;
    double distance_factor = 1;
    double area_factor = 1;
    std::uint8_t precision = 2;  // decimal places shown

    bool operator==(const Scale&) const = default;

    // Finite factors within [1e-12, 1e12], precision up to 6, printable labels of 1 to 24
    // characters and a ratio of at most 256 bytes without control characters.
    MeasureResultOf<void> validate() const;

    // The /Measure dictionary of subtype RL for the scale (validated first).
    MeasureResultOf<cos::Dictionary> to_measure_dict() const;
};

inline constexpr double kMinScaleFactor = 1e-12;
inline constexpr double kMaxScaleFactor = 1e12;
inline constexpr std::uint8_t kMaxPrecision = 6;
inline constexpr std::size_t kMaxUnitLabelChars = 24;
inline constexpr std::size_t kMaxRatioBytes = 256;

// A one-element /NumberFormat array for the unit and factor, carrying the precision.
cos::Object number_format_array(std::uint8_t precision, std::string_view unit, double factor);

// A scale of `units_per_point` measurement units per user-space unit, in both axes.
MeasureResultOf<Scale> scale_from_points(double units_per_point, std::string_view unit,
                                         std::uint8_t precision);

// The scale under which the two page points lie `distance` units apart.
MeasureResultOf<Scale> calibrate(geom::Point first, geom::Point second, double distance,
                                 std::string_view unit, std::uint8_t precision);

// The value with exactly `precision` decimals (ties to even), a blank and the unit.
std::string format_measured_value(double value, std::uint8_t precision, std::string_view unit);

// The shortest decimal that reads back as the same double, never with an exponent.
std::string shortest_decimal(double value);

}  // namespace folionix::annot::measure
