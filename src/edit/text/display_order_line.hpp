// A retyped line of right-to-left text as its show draws it: the page draws glyphs left to
// right, so the line's letters go in display order, each space's widening with its space.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::edit {

struct DisplayOrderLine {
    std::string text;            // in display order
    std::vector<double> extras;  // the widening after each space of `text`, in its order
    // For each character of `text` but its spaces, in order: its place among the characters
    // but spaces of the logical line.
    std::vector<std::size_t> letter_of;
};

// The logical line `text`, whose spaces are widened by `extras` in order, put into display
// order. A line without right-to-left letters comes back as it is.
DisplayOrderLine display_order_line(std::string_view text, const std::vector<double>& extras);

// Letter starts found along the display-order line put back in the logical line's order.
std::vector<double> logical_letter_starts(const DisplayOrderLine& line,
                                          const std::vector<double>& shown_starts);

}  // namespace folionix::edit
