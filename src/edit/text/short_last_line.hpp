#pragma once

#include <cstddef>
#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

// Whether the last of a paragraph's lines so far ends the paragraph although `next` would join it
// by its edges and pitch: the lines before it keep one right edge (with `next`, at least two of
// them), and the first word of `next` with a space would have fitted in the room the last line
// left, so its producer broke it there on purpose. Columns set justified with no indent and no
// space between paragraphs tell their paragraphs apart by nothing else. Horizontal text only; a
// line broken at a hyphen never counts.
bool stopped_short(const std::vector<TextRun>& runs,
                   const std::vector<std::vector<std::size_t>>& lines,
                   const std::vector<std::size_t>& next);

// Whether a paragraph's producer ended line `at` on purpose, though its lines are not set
// justified: that line and one beside it each stop short of `edge` (where the paragraph's
// furthest line ends) by more than half the measure, with room for the first word of the line
// after it and a space, which no wrapping leaves twice running. Lines holding a label and its
// value, an address or a list of short entries are each a line of their own. `starts` holds
// where each line's first letter stands; the lines compared must keep one left edge.
bool broken_on_purpose(const std::vector<TextRun>& runs,
                       const std::vector<std::vector<std::size_t>>& lines,
                       const std::vector<double>& starts, double edge, std::size_t at);

}  // namespace folionix::edit
