#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "forms/af/records.hpp"

namespace folionix::forms {

// A JavaScript string literal in double quotes; anything outside printable ASCII as \uXXXX.
std::string js_string_literal(std::string_view text);

// The canonical (format script, keystroke script) of a format; none for NoFormat. A mask has
// an empty format script.
std::optional<std::pair<std::string, std::string>> build_format_scripts(const FieldFormat& format);
std::optional<std::string> build_range_script(const std::optional<RangeCheck>& range);
std::optional<std::string> build_calculate_script(const Calculation& calculation);

// The JavaScript of a simplified field notation expression: each field name becomes
// AFMakeNumber(this.getField("name").value).
std::string sfn_to_javascript(std::string_view expression);

}  // namespace folionix::forms
