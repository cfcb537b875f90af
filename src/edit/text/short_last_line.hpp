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

}  // namespace folionix::edit
