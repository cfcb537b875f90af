// Where a paragraph's lines end to the eye. Some producers (cairo for a word processor) write
// each word with the space after it, the line's last word too: the run then reaches one space
// past the edge its letters reach, and a line set to that edge would end a space too far.
#pragma once

#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

// The page x the line's last visible glyph ends at (the furthest ink_end of its runs).
double line_visible_right(const TextBlock& block, std::size_t line,
                          const std::vector<TextRun>& runs);

// The block with its right edge at the furthest of its lines' last visible glyphs.
TextBlock ending_at_last_glyph(const TextBlock& block, const std::vector<TextRun>& runs);

}  // namespace folionix::edit
