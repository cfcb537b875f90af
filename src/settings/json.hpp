#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "settings/json_value.hpp"
#include "tolvo/ui/json_read.hpp"

namespace folionix::settings {

// Stored texts never nest deeper than this; deeper input is refused as a whole.
inline constexpr int kMaxJsonNesting = 128;

// Parses one JSON value followed only by blanks; nothing when the text is not valid, nests deeper
// than kMaxJsonNesting or has anything else after the value. A repeated key keeps its last value.
std::optional<Json> parse_json(std::string_view text);

// Compact text (no blanks or line breaks) with our own number form: see format_double.
std::string to_compact_text(const Json& value);

// The shortest text that reads back as the same double, a whole number keeping ".0" (12.0),
// exponents written as "1e21" / "1.5e-7". NaN and infinities have no JSON form: "null".
std::string format_double(double v);

// A JSON number from a double: null when it is not finite.
using tolvo_ui::read::number_or_null;

// The text of a JSON string including its quotes, escaped as the writer does.
std::string json_quoted(std::string_view text);

}  // namespace folionix::settings
