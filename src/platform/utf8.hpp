#pragma once

#include <string_view>

#include "base/utf8.hpp"

namespace folionix::platform {

using base::is_valid_utf8;

// The length in bytes of the longest prefix made of whole characters and at most max_bytes long.
// The text must be valid UTF-8.
std::size_t utf8_prefix_within(std::string_view text, std::size_t max_bytes);

}  // namespace folionix::platform
