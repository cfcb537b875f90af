#pragma once

// Small value operations the field layout and the widget builder share: a field's V entry, the
// value shown, and PDF field names that stay unique within one laid-out form. (Sibling indexes,
// choice export values and the plain text of a value are in item_names.hpp.)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cos/object.hpp"
#include "xfa/template_model.hpp"

namespace folionix::xfa {

// A text string; with `multiple`, its non-empty lines, as one string when there is exactly one
// and as an array otherwise.
cos::Object field_value_object(bool multiple, std::string_view text);

// The value shown: the data date in the field's date format, else the value itself.
std::string display_value(const std::optional<std::string>& date_format, std::string_view value);

// Partial field names of one run: control characters go, dots become "_", a blank name is
// "field", and the n-th request for a base name gives "name_n".
class FieldNames {
  public:
    std::string unique(std::string_view name);

  private:
    std::unordered_map<std::string, std::uint64_t> counts_;
};

}  // namespace folionix::xfa
