#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "forms/error.hpp"

namespace folionix::forms {

// Sets or removes the JavaScript of one field event: "keystroke", "format", "validate",
// "calculate" (which also keeps the field's place at the end of CO) or "mouse_up" (each
// widget's A). The caller recalculates afterwards.
Result<void> set_field_script(cos::Document& document, std::string_view full_name,
                              std::string_view event, const std::optional<std::string>& script);

}  // namespace folionix::forms
