#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

// A line of a replacement text: [start, end) in characters (code points), not bytes.
using LineRange = std::pair<std::size_t, std::size_t>;

// For each line of `replacement`, whether it is an exact copy of the block's old line with the
// same number that has not moved: its characters all lie in the text's common prefix or common
// suffix, at the old line's own positions. An empty line is never unchanged; when the block's
// text has more lines than the block (a run carrying its own line feed) nothing is.
std::vector<bool> unchanged_lines(const TextBlock& block, std::string_view replacement,
                                  const std::vector<LineRange>& lines);

}  // namespace folionix::edit
