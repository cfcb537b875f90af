#pragma once

#include <optional>
#include <ranges>
#include <string>
#include <string_view>

namespace folionix::ui::canvas {

// The full name of the first field, in the document's field order, that is one of the names or
// lies below one of them ("a.b" is below "a"; "ab" is not). Fields are the outer loop, so the
// answer is the first matching field, not the field that matches the first name.
template <std::ranges::input_range Fields, std::ranges::forward_range Names>
std::optional<std::string> field_or_descendant(const Fields& fields, const Names& names) {
    for (const auto& field : fields) {
        const std::string_view full(field.full_name);
        for (const auto& n : names) {
            const std::string_view name(n);
            if (full == name ||
                (full.size() > name.size() && full.starts_with(name) && full[name.size()] == '.')) {
                return std::string(full);
            }
        }
    }
    return std::nullopt;
}

}  // namespace folionix::ui::canvas
