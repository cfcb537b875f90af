#pragma once

#include "settings/app_state.hpp"

#include <expected>
#include <string>
#include <string_view>

namespace folionix::settings {

// Applies one launch or automation option ("theme", "page", "quick", ...) to the application
// state. A failure is a lower-case sentence without a full stop and changes nothing.
std::expected<void, std::string> parse_option(App& app, std::string_view name,
                                              std::string_view value);

// The automation form of a value: a JSON string as it is, anything else as compact JSON text.
std::string option_value_text(const Json& value);

}  // namespace folionix::settings
