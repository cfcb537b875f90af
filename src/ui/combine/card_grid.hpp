#pragma once

#include <cstdint>
#include <optional>
#include <span>

// Keyboard movement between the cards of the combine-files grid.
namespace folionix::ui::combine {

enum class RowDirection : std::uint8_t { Down, Up };

// The card one row below or above `position` in a grid of `columns` columns (0 counts as 1). Down
// from the row above the last lands on the last card when the row below is shorter; the last row
// and the first row stay where they are. A position past the end counts as the last card. None
// for an empty list.
std::optional<std::uint64_t> row_step(std::span<const std::uint64_t> cards, std::uint64_t columns,
                                      RowDirection direction, std::uint64_t position);

// The counter's value, then counts it up: n, n+1, n+2, ... across calls.
inline std::uint64_t next_number(std::uint64_t& counter) { return counter++; }

}  // namespace folionix::ui::combine
