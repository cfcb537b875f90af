// Moving selected paragraphs by one displacement in a group move, without touching their text
// matrices: each show is raised with the text rise and pushed along its line, then both undone.
#pragma once

#include <cstddef>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

inline constexpr double kMaxMoveMagnitude = 1e12;

// Works on a copy that replaces the document only on success.
Result<void> move_text_blocks(cos::Document& document, std::size_t page_index,
                              const std::vector<std::size_t>& blocks, double dx, double dy);

}  // namespace folionix::edit
