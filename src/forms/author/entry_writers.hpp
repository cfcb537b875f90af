#pragma once

#include <array>
#include <string_view>

#include "cos/document.hpp"
#include "forms/error.hpp"

namespace folionix::forms {

// One entry of a field or widget object written in place: the object's dictionary is copied,
// the entry set (or removed) and the dictionary stored under the same id. NotDictionary when the
// object is no dictionary.

// T, the partial name, as a text string.
Result<void> set_partial_name(cos::Document& document, cos::ObjectId id, std::string_view name);
// Rect, four numbers in the order given.
Result<void> set_widget_rect(cos::Document& document, cos::ObjectId id,
                             const std::array<double, 4>& rect);
// MK as a direct dictionary.
Result<void> set_mk(cos::Document& document, cos::ObjectId id, cos::Dictionary mk);
// MK as a direct dictionary, or no MK when the dictionary is empty.
Result<void> set_or_remove_mk(cos::Document& document, cos::ObjectId id, cos::Dictionary mk);
// AA as a direct dictionary, or no AA when the dictionary is empty.
Result<void> set_or_remove_aa(cos::Document& document, cos::ObjectId id, cos::Dictionary aa);

}  // namespace folionix::forms
