#pragma once

#include <string>
#include <string_view>

namespace folionix::fonts {

// The bytes as a PDF literal string: "(" ... ")", with line feed and carriage return written as
// \n and \r and "(", ")" and "\" preceded by a backslash; other bytes copied. Never fails.
std::string pdf_literal_string(std::string_view bytes);

}  // namespace folionix::fonts
