// Letters of an upright face set on a line whose text matrix is turned over: dvips shows its
// bitmap glyphs, drawn upside down in their own matrix, in a text matrix whose y runs down, in
// which any other font's glyphs would hang upside down under the baseline.
#pragma once

#include <optional>

#include "content/operation.hpp"
#include "cos/object.hpp"
#include "edit/text/text_run.hpp"
#include "fonts/pdf_font.hpp"
#include "geom/matrix.hpp"

namespace folionix::edit {

// Where a line's show starts: the text matrix there and the line matrix in force, in text space.
struct ShowStart {
    geom::Matrix text;
    geom::Matrix line;
};

// The start of the show that replaces the run's first show operation `op`: ' and " move to the
// next line first, which the replacement writes as T* before it.
ShowStart replaced_show_start(const TextRun& run, std::string_view op);

// The line matrix of the line `step` (text space of `line`) below `line`, as Td moves to it.
geom::Matrix moved_line(const geom::Matrix& line, double step_x, double step_y);

// How far the strings and offsets of a TJ array move the pen in `font`, in text space along the
// baseline, `char_spacing` in force.
double shown_advance(const fonts::PdfFont& font, const TextRunState& state, double char_spacing,
                     const cos::Array& shown);

// The text matrix `offset` along the line from the show's start: in the line's own orientation,
// or with its y turned up for a face whose glyphs stand the usual way up.
content::Operation text_matrix_at(const geom::Matrix& start, double offset, bool upright);

// The line matrix as it was at the show's start, the pen `offset` along the line from there: the
// moves to the next lines after the show go from the line matrix, which Tm changed.
std::vector<content::Operation> line_matrix_back(const ShowStart& start, double offset,
                                                 const TextRunState& state);

}  // namespace folionix::edit
