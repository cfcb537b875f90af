#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sign/der/time.hpp"

namespace folionix::sign::pdf {

// A PDF date (D:YYYYMMDDHHmmSSOHH'mm') as UTC; nothing for a text too short, a field that is not a
// number or a year of 0. Out-of-range fields carry into the next unit.
std::optional<der::Time> pdf_date_to_time(std::string_view text);

// A PDF date as signatures show it: "2024.05.01 13:45:10 +03'00'". Parts the text lacks (or
// that would split a character) read "00"; the characters are copied, not checked.
std::string format_pdf_date(std::string_view text);

}  // namespace folionix::sign::pdf
