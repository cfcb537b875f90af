#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace folionix::i18n {

// Undoes the catalogue escapes "\n", "\t" and "\\"; any other backslash gives the rejection
// message for the line.
std::expected<std::string, std::string> unescape(std::string_view field);

}  // namespace folionix::i18n
