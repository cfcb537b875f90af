#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/office/office_model.hpp"

// A table whose cells are ruled is drawn with paths, as a plot or a diagram is, but its words are
// the table: office readers can hold it as a table of text, which a picture of it never is.
namespace folionix::engine::office {

// The lines a ruled table's rules make: the places of its rules across (y, ascending) and down
// (x, ascending), and the table's box.
struct RuledGrid {
    std::vector<double> rows;
    std::vector<double> columns;
    std::array<double, 4> box{};
};

// The grid of the drawing `box` (x0, y0, x1, y1 on the displayed page), made of the painted paths
// `paths` that lie in it, when it is the rules of a table: rules across it (or down it) part it
// into bands, most of the cells they make hold text, no text crosses a rule, and it holds no
// shapes of its own but the fills of its cells.
std::optional<RuledGrid> ruled_table(const std::array<double, 4>& box,
                                     std::span<const std::array<double, 4>> paths,
                                     const std::vector<TextRun>& runs);

// The text extraction reads a table whose columns stand far apart a column at a time, as it
// reads columns of text, and a table's rows are read in one piece: the lines of the text inside
// `grid` are read again row by row, each row's cells from the left, a cell's lines from its top.
// The table is read where the extraction read its first line; the lines the extraction read
// between its columns come after it.
void read_row_by_row(const RuledGrid& grid, std::vector<TextRun>& runs);

}  // namespace folionix::engine::office
