#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forms/af/records.hpp"

namespace folionix::forms {

// The number a user or an import wrote: blanks and currency signs dropped, (x) negative, "," and
// "." told apart by position. Styles 2 and 3 write the decimal comma, so there a lone "," is
// the decimal mark ("1,234" is 1.234, not 1234). Never a NaN or an infinity.
std::optional<double> parse_number(std::string_view text, std::uint8_t separator_style = 0);

// The absolute value rounded half away from zero to `decimals`, grouped and pointed as the
// separator style says. A non-finite number is written as 0.
std::string format_decimal(double number, std::uint8_t decimals, std::uint8_t separator_style);

// Whether a separator style writes the decimal comma.
inline bool uses_decimal_comma(std::uint8_t separator_style) {
    return separator_style == 2 || separator_style == 3;
}

// The text an appearance shows for a stored value; values the format can't read stay as they
// are.
std::string format_value(const FieldFormat& format, std::string_view value);

}  // namespace folionix::forms
