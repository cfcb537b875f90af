/*
 * Moves one row by index arithmetic, first clamping the column count and position so that the
 * modulo and the lookup stay in range.
 */
#include "ui/combine/card_grid.hpp"

#include <algorithm>
#include <limits>

namespace folionix::ui::combine {

std::optional<std::uint64_t> row_step(std::span<const std::uint64_t> cards, std::uint64_t columns,
                                      RowDirection direction, std::uint64_t position) {
    const std::uint64_t last = cards.empty() ? 0 : cards.size() - 1;
    columns = std::max<std::uint64_t>(columns, 1);
    position = std::min(position, last);
    if (direction == RowDirection::Down) {
        // With 8 cards in 3 columns the last row starts at 6: Down from 5 gives min(8, 7) = 7,
        // while 6 stays.
        const std::uint64_t last_row_start = last - last % columns;
        if (position < last_row_start) {
            // The room is tested before adding, as a wrapped sum would be small and `min` would
            // keep it.
            const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - position;
            position = std::min(columns > room ? std::numeric_limits<std::uint64_t>::max()
                                               : position + columns,
                                last);
        }
    } else if (position >= columns) {
        position -= columns;
    }
    if (position < cards.size()) return cards[position];
    return std::nullopt;
}

}  // namespace folionix::ui::combine
