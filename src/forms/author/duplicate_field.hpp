#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "forms/error.hpp"

namespace folionix::forms {

// The entries that belong to a widget rather than to its field, in copying order.
inline constexpr std::array<std::string_view, 12> kWidgetKeys{
    "Type", "Subtype", "Rect", "P", "AP", "AS", "MK", "F", "BS", "Border", "H", "StructParent"};

// Copies the field's first widget onto the pages (0-based) that hold none of its widgets yet;
// answers how many widgets were added. A merged field/widget is split into field and kid first.
Result<std::uint64_t> duplicate_field(cos::Document& document, std::string_view full_name,
                                      const std::vector<std::uint64_t>& pages);

}  // namespace folionix::forms
