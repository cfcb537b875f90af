#pragma once

#include <concepts>
#include <ranges>
#include <string_view>

// Committing a pending form edit refreshes the interface's copy of the field from the document's
// current list of terminal fields.
namespace folionix::ui::editing {

// The first field whose fully qualified name is exactly `name` (bytes compared; no trimming, case
// folding or normalising of the dots between name parts), or null. Works on any list of records
// with a `full_name` text.
template <std::ranges::input_range Fields>
    requires requires(const std::ranges::range_value_t<Fields>& f) {
        { std::string_view(f.full_name) };
    }
const std::ranges::range_value_t<Fields>* find_field_by_name(std::string_view name,
                                                              const Fields& fields) {
    for (const auto& field : fields) {
        if (std::string_view(field.full_name) == name) return &field;
    }
    return nullptr;
}

}  // namespace folionix::ui::editing
