#pragma once

#include <optional>
#include <string_view>

#include "forms/af/records.hpp"

namespace folionix::forms {

// The recognisers read only literal arguments; a script they don't know gives none and is
// left to the script host.
std::optional<FieldFormat> parse_format_script(std::string_view script);
std::optional<RangeCheck> parse_range_script(std::string_view script);
// Never NoCalculation: none means the script is not recognised.
std::optional<Calculation> parse_calculate_script(std::string_view script);

}  // namespace folionix::forms
