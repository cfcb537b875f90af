#include "ui/field_props/common_value.hpp"

#include <algorithm>

#include "forms/appearance/check_drawing.hpp"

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

std::optional<CommonValue<std::uint8_t>> common_button_style(
    std::span<const std::string> selected, const cos::Document* document,
    std::span<const folionix::forms::Field> fields) {
    using Kind = folionix::forms::FieldKind;
    const auto style_of = [&](const std::string& name) -> std::uint8_t {
        if (document == nullptr) return 0;
        const auto found = std::ranges::find(fields, name, &folionix::forms::Field::name);
        if (found == fields.end() || (found->kind != Kind::CheckBox && found->kind != Kind::Radio)) {
            return 0;
        }
        return static_cast<std::uint8_t>(folionix::forms::first_widget_mk(*document, *found));
    };
    if (selected.empty()) return std::nullopt;
    const std::uint8_t first = style_of(selected.front());
    // Reading a style opens the widget's dictionary: the walk stops at the first difference.
    const bool mixed = std::ranges::any_of(
        selected.subspan(1), [&](const std::string& name) { return style_of(name) != first; });
    return CommonValue<std::uint8_t>{first, mixed};
}

}  // namespace folionix::ui::field_props
