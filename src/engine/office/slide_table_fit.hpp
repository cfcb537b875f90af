#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/office/table_detection.hpp"

// How the cells of a slide table keep their text on one line, as the page had it: a column
// as narrow as its widest cell leaves no room for the reader's default cell margins (a tenth
// of an inch each side, half that above and below), and a cell that wraps grows its row into
// what lies below the table.
namespace folionix::engine::office {

// A cell's margins in EMU where the defaults leave its text too little room; empty keeps the
// reader's default.
struct CellMargins {
    std::optional<std::int64_t> sides;        // left and right
    std::optional<std::int64_t> above_below;  // top and bottom
};

struct SlideTableFit {
    // The cells are set in the page's standard faces (`TableCell::typeface`), whose widths
    // the margins are reckoned with. Only a table some of whose cells need narrower margins
    // gets them: a table that holds its text with the defaults is written as it always was.
    bool page_faces = false;
    std::vector<std::vector<CellMargins>> cells;  // shaped as the table's rows
};

// `columns` are the grid's widths on the slide and `row_height` each row's, in EMU; `scale`
// takes the page's points to the slide's.
SlideTableFit fit_slide_table(const Table& table, const std::vector<std::int64_t>& columns,
                              std::int64_t row_height, double scale);

}  // namespace folionix::engine::office
