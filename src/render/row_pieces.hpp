#pragma once

#include <cstddef>
#include <vector>

#include "render/gutter_split.hpp"

namespace folionix::render {

// For lines sorted from top to bottom (their non-blank glyph boxes sorted by left edge, as the
// gutter search takes them): the line each one joins as a further piece of one row, or itself.
// Two pieces at one height join when the gap between them is wider than a word space but a row
// just above or below (an empty row away at most), of the same size, was drawn as one line
// across the same gap, or has been joined across it: the cells of a table row whose first cell
// ends short of the next column, or a table drawn a column at a time, which would otherwise be
// read a column at a time. A gap down a page's text columns is crossed by no such row, and a
// paragraph flowing around a box has no gap in the full lines below it.
std::vector<std::size_t> row_piece_roots(const std::vector<LineExtent>& lines);

}  // namespace folionix::render
