#pragma once

#include <string_view>

namespace folionix::engine {

// The text without Unicode White_Space at either end (a view into the argument).
std::string_view trim_white_space(std::string_view text);

}  // namespace folionix::engine
