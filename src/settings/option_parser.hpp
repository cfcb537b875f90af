#pragma once

#include "settings/app_state.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::settings {

// Applies one launch or automation option ("theme", "page", "quick", ...) to the application
// state. A failure is a lower-case sentence without a full stop and changes nothing.
std::expected<void, std::string> parse_option(App& app, std::string_view name,
                                              std::string_view value);

// "system", "on" or "off" in any ASCII case: 0, 1 or 2; nothing for any other word.
std::optional<std::uint8_t> parse_system_on_off(std::string_view word);

// The measurement tools by their exact names: "distance" 0, "perimeter" 1, "area" 2,
// "calibrate" 3; nothing for any other word.
std::optional<std::uint8_t> parse_measure_tool(std::string_view word);

// The automation form of a value: a JSON string as it is, anything else as compact JSON text.
std::string option_value_text(const Json& value);

}  // namespace folionix::settings
