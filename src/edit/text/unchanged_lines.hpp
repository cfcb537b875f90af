// Which lines of a paragraph's new text are untouched, unshifted copies of its old lines.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

// For each line range of the new text ([start, end) in characters), whether it equals the old
// line of the same number at the same place, judged by the common prefix and suffix of the old
// text (`block.layout_text`) and the new one. All false when the old text's lines don't match
// the block's lines.
std::vector<bool> unchanged_lines(const TextBlock& block, std::string_view new_text,
                                  const std::vector<std::pair<std::size_t, std::size_t>>& lines);

}  // namespace folionix::edit
