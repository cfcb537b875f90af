#pragma once

#include "base/base64.hpp"
#include "settings/error.hpp"

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::settings {

// Standard Base64 (RFC 4648 alphabet, "=" padding).
using base::base64_encode;

// Strict decoding: the length must be a multiple of four, padding canonical, no other character
// (white space included), and the unused bits of the last character zero.
std::expected<std::vector<std::uint8_t>, Error> base64_decode(std::string_view text);

}  // namespace folionix::settings
