#pragma once

#include <string_view>

// The font and size a field's default appearance text names, as the properties dialog shows
// them. Tokens are runs of characters other than Unicode white space; the last "Tf" operator
// of the text decides.
namespace folionix::ui::field_props {

// The font resource name before the last "Tf" without its leading slashes (a view into `da`),
// empty when "Tf" has no second operand before it, and "Helv" when there is no "Tf".
std::string_view da_font_name(std::string_view da);

// The size operand of the last "Tf"; 0 (automatic size) when it is missing, not a number, not
// finite or negative, and when there is no "Tf".
double da_font_size(std::string_view da);

}  // namespace folionix::ui::field_props
