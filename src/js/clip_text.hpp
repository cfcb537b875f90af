#pragma once

#include <string>
#include <string_view>

namespace folionix::js {

// The first 4,096 characters of a text (all of a shorter one): the cut of script messages and
// console lines.
std::string clip_to_4096_chars(std::string_view text);

}  // namespace folionix::js
