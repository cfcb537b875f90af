#pragma once

#include <string>
#include <string_view>
#include <vector>


namespace folionix::js::formcalc {

// The pieces of a comma-separated list, trimmed of white space, empty pieces dropped.
std::vector<std::string> split_comma_list(std::string_view text);

}  // namespace folionix::js::formcalc
