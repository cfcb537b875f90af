#pragma once

#include <string_view>

namespace folionix::platform {

// True when the bytes are well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The length in bytes of the longest prefix made of whole characters and at most max_bytes long.
// The text must be valid UTF-8.
std::size_t utf8_prefix_within(std::string_view text, std::size_t max_bytes);

}  // namespace folionix::platform
