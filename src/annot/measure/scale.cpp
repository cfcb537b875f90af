/*
 * Builds, checks and formats the scales that turn page units into real-world ones. calibrate
 * derives a ratio from two points and hands it to scale_from_points, which fills in a Scale and
 * validates it. to_measure_dict validates again before writing, since the fields are public and
 * may have changed since.
 */
#include "annot/measure/scale.hpp"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "cos/text_string.hpp"

namespace folionix::annot::measure {
namespace {

bool is_label_control(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

bool valid_factor(double f) {
    // The lower limit also shuts out zero and negative factors.
    return std::isfinite(f) && f >= kMinScaleFactor && f <= kMaxScaleFactor;
}

bool valid_unit_label(std::string_view label) {
    std::size_t count = 0;
    bool printable = false;
    for (std::size_t pos = 0; pos < label.size();) {
        const base::Utf8Step step = base::next_utf8(label, pos);
        pos += step.length;
        // The limit counts decoded characters, not bytes, so "m²" counts as two although it takes
        // three bytes.
        if (++count > kMaxUnitLabelChars || is_label_control(step.code_point)) {
            return false;
        }
        printable = printable || !base::is_white_space(step.code_point);
    }
    // False for an empty label as well as for one made up only of white space.
    return printable;
}

bool valid_ratio(std::string_view ratio) {
    // Unlike the unit labels, the ratio is limited in bytes and may be empty.
    if (ratio.size() > kMaxRatioBytes) {
        return false;
    }
    for (std::size_t pos = 0; pos < ratio.size();) {
        const base::Utf8Step step = base::next_utf8(ratio, pos);
        pos += step.length;
        if (is_label_control(step.code_point)) {
            return false;
        }
    }
    return true;
}

bool calibration_coordinate_ok(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}

}  // namespace

MeasureResultOf<void> Scale::validate() const {
    for (const double f : {x_factor, y_factor, distance_factor, area_factor}) {
        if (!valid_factor(f)) {
            return measure_failure("scale factors must be finite and between 1e-12 and 1e12");
        }
    }
    if (precision > kMaxPrecision) {
        return measure_failure("precision must be between 0 and 6 decimal places");
    }
    if (!valid_unit_label(unit) || !valid_unit_label(area_unit)) {
        return measure_failure("unit labels must be 1 to 24 printable characters");
    }
    if (!valid_ratio(ratio)) {
        return measure_failure("invalid scale ratio");
    }
    return {};
}

cos::Object number_format_array(std::uint8_t precision, std::string_view unit, double factor) {
    cos::Dictionary format;
    format.set("Type", cos::Object::name("NumberFormat"));
    format.set("U", cos::text_string(unit));
    format.set("C", factor);
    format.set("F", cos::Object::name(precision > 0 ? "D" : "R"));
    // Precision 3 gives style D with denominator 1000; precision 0 gives style R and no
    // denominator. Expects a precision within kMaxPrecision, as validate ensures: the product fits
    // 64 bits only up to 18.
    if (precision > 0) {
        std::int64_t denominator = 1;
        for (std::uint8_t i = 0; i < precision; ++i) {
            denominator *= 10;
        }
        format.set("D", denominator);
    }
    format.set("FD", true);
    format.set("SS", cos::text_string(""));
    return cos::Array{cos::Object(std::move(format))};
}

MeasureResultOf<cos::Dictionary> Scale::to_measure_dict() const {
    if (auto valid = validate(); !valid) {
        return std::unexpected(valid.error());
    }
    cos::Dictionary dict;
    dict.set("Type", cos::Object::name("Measure"));
    dict.set("Subtype", cos::Object::name("RL"));
    dict.set("R", cos::text_string(ratio));
    dict.set("X", number_format_array(precision, unit, x_factor));
    // When Y is absent, the X format serves both axes, so it is written only for differing
    // factors. CYX, the factor between the axes' units, is 1 because both use the same unit.
    if (y_factor != x_factor) {
        dict.set("Y", number_format_array(precision, unit, y_factor));
        dict.set("CYX", 1.0);
    }
    dict.set("D", number_format_array(precision, unit, distance_factor));
    dict.set("A", number_format_array(precision, area_unit, area_factor));
    return dict;
}

std::string shortest_decimal(double value) {
    // Fixed notation needs about 310 characters for the largest double and under 330 for the
    // smallest, so 400 always suffice and the result's error code is not consulted.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string format_measured_value(double value, std::uint8_t precision, std::string_view unit) {
    char buffer[400];
    // An explicit precision pads with zeros, so 3 at two decimals in "in" gives "3.00 in". The
    // buffer holds any double at up to kMaxPrecision decimals, which compute guarantees by
    // validating the scale first.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, static_cast<int>(precision));
    return fmt::format("{} {}", std::string_view(buffer, result.ptr), unit);
}

MeasureResultOf<Scale> scale_from_points(double units_per_point, std::string_view unit,
                                         std::uint8_t precision) {
    Scale scale;
    scale.unit = std::string(unit);
    // The suffix counts towards the label limit, so a unit passed in here can have at most 22
    // characters.
    scale.area_unit = fmt::format("{}^2", unit);
    scale.ratio = fmt::format("1 pt = {} {}", shortest_decimal(units_per_point), unit);
    // The whole conversion sits in the axis factors, leaving the other two at 1. With 0.5 units
    // per point, a length of 100 measures 50 and an area of 10000 measures 2500, as both axis
    // factors apply to it.
    scale.x_factor = units_per_point;
    scale.y_factor = units_per_point;
    scale.distance_factor = 1.0;
    scale.area_factor = 1.0;
    scale.precision = precision;
    // Checking last covers units_per_point, unit and precision together, including a quotient from
    // calibrate that is out of range.
    if (auto valid = scale.validate(); !valid) {
        return std::unexpected(valid.error());
    }
    return scale;
}

MeasureResultOf<Scale> calibrate(geom::Point first, geom::Point second, double distance,
                                 std::string_view unit, std::uint8_t precision) {
    for (const double v : {first.x, first.y, second.x, second.y}) {
        if (!calibration_coordinate_ok(v)) {
            return measure_failure(kGeometryRangeMessage);
        }
    }
    if (!std::isfinite(distance) || !(distance > 0)) {
        return measure_failure("calibration distance must be finite and positive");
    }
    const double gap = std::hypot(second.x - first.x, second.y - first.y);
    // Guards the division below. The bound equals kSamePointDistance, but is written out
    // separately, so a change to one does not reach the other.
    if (gap < 1e-6) {
        return measure_failure("calibration needs two distinct points");
    }
    // Points (0,0) and (30,40) are 50 apart, so a stated distance of 10 gives 0.2 units per point.
    return scale_from_points(distance / gap, unit, precision);
}

}  // namespace folionix::annot::measure
