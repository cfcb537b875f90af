// Where a line of a paragraph set again in place starts.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

// Where line `line` of `block` starts when set again with `first_word` first, `old_start` being
// where the old line started. A line that stood a little right of the edge the lines around it
// share did so for its first word (the padding of a box drawn behind it): set again with
// another word first, it starts at that edge. Any other line starts where it did, an indented
// first line too.
double reset_line_start(const TextBlock& block, const std::vector<TextRun>& runs, std::size_t line,
                        double old_start, std::string_view first_word);

// The text's first word from byte `from` on: white space before it skipped, up to the next.
std::string_view first_word_at(std::string_view text, std::size_t from);

}  // namespace folionix::edit
