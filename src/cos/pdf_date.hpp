#pragma once

#include <cstdint>
#include <string>

namespace folionix::cos {

// The PDF date D:YYYYMMDDHHmmSSZ, always in UTC, for seconds counted from 1970-01-01 00:00:00 UTC.
// Negative seconds count back before 1970.
std::string format_pdf_date(std::int64_t seconds);

}  // namespace folionix::cos
