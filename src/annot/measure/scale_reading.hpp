#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "annot/measure/measure_error.hpp"
#include "annot/measure/scale.hpp"
#include "cos/document.hpp"

namespace folionix::annot::measure {

// One /NumberFormat as read: only single-unit decimal or rounded formats are understood.
struct NumberFormat {
    std::string unit;
    double factor = 1;
    std::uint8_t precision = 2;

    bool operator==(const NumberFormat&) const = default;
};

// The number format under `key` (X, Y, D or A) of a /Measure dictionary.
MeasureResultOf<NumberFormat> read_number_format(const cos::Document& document,
                                                 const cos::Dictionary& measure,
                                                 std::string_view key);

// The scale of a /Measure value (a dictionary, stream or reference to one), validated.
MeasureResultOf<Scale> read_measure_dict(const cos::Document& document, const cos::Object& value);

// A direct string under the key as text; empty for anything else.
std::string dict_text(const cos::Dictionary& dict, std::string_view key);

}  // namespace folionix::annot::measure
