#pragma once

#include <optional>
#include <string_view>

namespace folionix::js {

// A plain decimal literal as a whole (sign, digits with an optional point, an optional
// exponent), when it gives a finite number.
std::optional<double> decimal_number(std::string_view text);

// The number a field value reads as for scripts: trimmed of Unicode white space, a decimal
// literal without a leading "+" and without a leading zero (but "0" and "0.x"); otherwise the
// value stays a text.
std::optional<double> value_number(std::string_view value);

}  // namespace folionix::js
