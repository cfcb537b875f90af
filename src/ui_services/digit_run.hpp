#pragma once

#include <string>
#include <string_view>

namespace folionix::ui::combine {

// The run of ASCII digits at the front of `rest` without its leading zeros (empty for zeros
// only or no digit), for the natural order of file names; `rest` is left at the first
// non-digit.
std::string take_digit_run(std::string_view& rest);

}  // namespace folionix::ui::combine
