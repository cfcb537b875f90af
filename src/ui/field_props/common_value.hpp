#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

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

}  // namespace folionix::ui::field_props
