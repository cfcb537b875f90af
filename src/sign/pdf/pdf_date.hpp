#pragma once

#include <optional>
#include <string_view>

#include "sign/der/time.hpp"

namespace folionix::sign::pdf {

// A PDF date (D:YYYYMMDDHHmmSSOHH'mm') as UTC; nothing for a text too short, a field that is not a
// number or a year of 0. Out-of-range fields carry into the next unit.
std::optional<der::Time> pdf_date_to_time(std::string_view text);

}  // namespace folionix::sign::pdf
