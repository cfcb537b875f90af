#pragma once

#include <string>

#include "cos/byte_buffer.hpp"

namespace folionix::cos::parser {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(ByteView bytes);

// The bytes as text for a message: each ill-formed sequence (maximal subpart) becomes U+FFFD.
std::string display_text(ByteView bytes);

}  // namespace folionix::cos::parser
