#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "organize/error.hpp"

namespace folionix::organize {

// A text entry of the document information dictionary, decoded; nothing when the dictionary or
// the entry is missing or the value is not a string. Not trimmed.
std::optional<std::string> info_string(const cos::Document& document, std::string_view key);

// Sets (value given) or removes an entry of the information dictionary. A document without an
// information object gets a new one when a value is set.
Result<void> set_info_entry(cos::Document& document, std::string_view key,
                            std::optional<cos::Object> value);

}  // namespace folionix::organize
