#pragma once

#include <string>
#include <string_view>

namespace folionix::render {

// A PDF date ("D:20240131154500+01'00'") as the short text the interface shows: year, month,
// day, hour and minute as written ("2024-01-31 15:45"), with no time-zone conversion and no
// calendar check. Text that does not start with twelve digits comes back unchanged.
std::string parse_pdf_date(std::string_view text);

}  // namespace folionix::render
