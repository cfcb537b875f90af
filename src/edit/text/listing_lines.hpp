// Code listings: each line ends a statement of its own, so an edit of one line writes that line
// alone; reflowing the lines as a paragraph's would join code lines into one another.
#pragma once

#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

// Whether block `index` of the page's `blocks` holds lines of a listing: every run in a
// fixed-pitch face (by the font's name, descriptor flags or equal glyph widths), the lines
// flush left and ragged rather than justified, and shaped as code (a line ending in ; { or },
// lines below the first indented unlike each other, or a line ending where the next line's
// first word would still have fitted within the column). A fixed-pitch block that does not show this itself (a single
// line, or a comment whose first line is the column's longest) is a listing's too when it
// continues one: its lines follow on from a listing's, above or below, at that listing's line
// pitch in the same column, face and size, the face having changed only for a comment or a
// keyword.
bool is_listing(const std::vector<TextBlock>& blocks, std::size_t index,
                const std::vector<TextRun>& runs);

}  // namespace folionix::edit
