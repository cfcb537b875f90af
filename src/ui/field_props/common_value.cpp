#include "ui/field_props/common_value.hpp"

#include <algorithm>

namespace folionix::ui::field_props {

namespace {

// The first item's value, mixed when any later item is not `same` as it; the walk stops at the
// first difference.
template <typename T, typename Same>
std::optional<CommonValue<T>> reduce_to_common(std::span<const T> items, Same same) {
    if (items.empty())
        return std::nullopt;
    const T& first = items.front();
    const bool mixed =
        std::ranges::any_of(items.subspan(1), [&](const T& item) { return !same(first, item); });
    return CommonValue<T>{first, mixed};
}

bool same_color(const std::optional<FieldColor>& a, const std::optional<FieldColor>& b) {
    if (!a || !b)
        return !a && !b;
    // `==` on doubles: a NaN component never compares equal.
    return (*a)[0] == (*b)[0] && (*a)[1] == (*b)[1] && (*a)[2] == (*b)[2];
}

}  // namespace

std::optional<CommonValue<std::optional<FieldColor>>> common_background(
    std::span<const std::optional<FieldColor>> backgrounds) {
    return reduce_to_common(backgrounds, same_color);
}

std::optional<CommonValue<bool>> common_multiline(std::span<const std::uint32_t> field_flags) {
    if (field_flags.empty())
        return std::nullopt;
    const auto multiline = [](std::uint32_t flags) { return (flags & kMultilineFlag) != 0; };
    const bool first = multiline(field_flags.front());
    const bool mixed = std::ranges::any_of(
        field_flags.subspan(1), [&](std::uint32_t flags) { return multiline(flags) != first; });
    return CommonValue<bool>{first, mixed};
}

}  // namespace folionix::ui::field_props
