#pragma once

#include <string_view>

namespace folionix::ui {

// Trims of option values and dialog labels. Each answers a view into its argument. The marks
// trimmed are ASCII, and no byte of a multi-byte UTF-8 character is ASCII, so a byte walk stops
// at whole characters.

// Every leading and trailing "<" or ">" removed, in any mix: "<<Page 1 of n>>" reads
// "Page 1 of n"; marks inside stay.
std::string_view trim_angle_brackets(std::string_view text);

// Every trailing "%" removed, so "150%" and "150" name the same zoom.
std::string_view trim_percent_suffix(std::string_view text);

}  // namespace folionix::ui
