#pragma once

#include <optional>
#include <vector>

#include "edit/text/text_run.hpp"
#include "geom/matrix.hpp"

namespace folionix::edit {

// The inverse of a matrix; none when its linear part is degenerate (|det| < 1e-12) or not finite.
std::optional<geom::Matrix> invert_matrix(const geom::Matrix& m);

// The union of the runs' bounds; indices past the list are skipped, none when none is left.
// A NaN coordinate of a run never spoils the union of the others.
std::optional<Box> runs_bounds(const std::vector<TextRun>& runs,
                               const std::vector<std::size_t>& indices);

// The distance between neighbouring baselines, from the last pair of lines that differ; none for
// one line or lines on one baseline.
std::optional<double> paragraph_line_spacing(const std::vector<std::vector<std::size_t>>& lines,
                                             const std::vector<TextRun>& runs);

// Where the run's last word ends: a trailing space's advance is not part of the edge a line is
// set to.
double ink_end(const TextRun& run);

}  // namespace folionix::edit
