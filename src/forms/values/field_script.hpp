#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "forms/error.hpp"
#include "forms/field.hpp"

namespace folionix::forms {

// Sets or removes the JavaScript of one field event: "keystroke", "format", "validate",
// "calculate" (which also keeps the field's place at the end of CO) or "mouse_up" (each
// widget's A). The caller recalculates afterwards.
Result<void> set_field_script(cos::Document& document, std::string_view full_name,
                              std::string_view event, const std::optional<std::string>& script);

// The field's AA entries to edit. When the field has no AA and its one separate widget holds the
// field's scripts, those move to the field first, so the reader and the writer agree on where
// the scripts live.
Result<cos::Dictionary> field_aa(cos::Document& document, const Field& field);
// AA of the object: set, or removed when empty.
Result<void> store_aa(cos::Document& document, cos::ObjectId id, cos::Dictionary aa);
// Takes the field out of the AcroForm's CO and, when `present`, appends it at the end.
Result<void> keep_calculation_order(cos::Document& document, cos::ObjectId field, bool present);

}  // namespace folionix::forms
