#pragma once

#include <string_view>
#include <vector>

namespace folionix::app {

// Removes ASCII white space from both ends.
std::string_view trim(std::string_view text);

// Splits at every separator; empty pieces are kept.
std::vector<std::string_view> split(std::string_view text, char separator);

}  // namespace folionix::app
