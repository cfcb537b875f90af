#pragma once

#include <string>
#include <string_view>

namespace folionix::forms {

// A field name or value as messages show it: between double quotes, with quote and backslash
// escaped, tab, line feed, carriage return and NUL as \t \n \r \0, other control characters as
// \u{hex}; printable characters, non-ASCII ones included, unchanged.
std::string quoted(std::string_view text);

}  // namespace folionix::forms
