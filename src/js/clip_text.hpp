#pragma once

#include <string>
#include <string_view>

namespace folionix::js {

// A text of at most 4,096 characters as it is; a longer one cut to its first 4,096 characters
// followed by "…": the cut of script messages and console lines.
std::string clip_to_4096_chars(std::string_view text);

}  // namespace folionix::js
