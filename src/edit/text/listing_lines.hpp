// Code listings: each line ends a statement of its own, so an edit of one line writes that line
// alone; reflowing the lines as a paragraph's would join code lines into one another.
#pragma once

#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

// Whether the block reads as a listing: every run in a fixed-pitch face (by the font's name or
// descriptor flags), the lines flush left and ragged rather than justified, and shaped as code
// (a line ending in ; { or }, lines below the first indented unlike each other, or a line
// ending where the next line's first word would still have fitted within the column).
bool is_listing(const TextBlock& block, const std::vector<TextRun>& runs);

}  // namespace folionix::edit
