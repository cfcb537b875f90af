#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cos/document.hpp"
#include "forms/field.hpp"

namespace folionix::ui::field_props {

// The value several selected fields share: the first field's value, with `mixed` set when a
// later field's value differs. Reductions answer none for an empty selection.
template <typename T>
struct CommonValue {
    T value{};
    bool mixed = false;
    bool operator==(const CommonValue&) const = default;
};

// A widget colour as red, green and blue components from 0 to 1.
using FieldColor = std::array<double, 3>;

// The Multiline field flag (bit 13).
inline constexpr std::uint32_t kMultilineFlag = 1u << 12;

// The background colours of the selected fields' appearances, in selection order. Colours are
// compared exactly; a component that is not a number differs from everything, itself included.
std::optional<CommonValue<std::optional<FieldColor>>> common_background(
    std::span<const std::optional<FieldColor>> backgrounds);

// The Multiline flag of the selected fields, from their field flags in selection order.
std::optional<CommonValue<bool>> common_multiline(std::span<const std::uint32_t> field_flags);

// The check symbol of the selected fields (full names, in selection order) as their first
// widget draws it: 0 check, 1 circle, 2 cross, 3 diamond, 4 square, 5 star. A field that is
// not found, or is neither a check box nor a radio group, counts as 0, as do all of them when
// the document is not available.
std::optional<CommonValue<std::uint8_t>> common_button_style(
    std::span<const std::string> selected, const cos::Document* document,
    std::span<const folionix::forms::Field> fields);

}  // namespace folionix::ui::field_props
