#pragma once

#include <string>
#include <string_view>

namespace folionix::organize {

// The text without Unicode white space at either end.
std::string trim_white_space(std::string_view text);

}  // namespace folionix::organize
