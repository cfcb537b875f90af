#pragma once

#include <cstddef>

#include "cos/document.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

// A TJ adjustment below this (strictly) between two strings jumps a gap wide enough to part two
// paragraphs (table cells, label and value).
inline constexpr double kSplitAdjustment = -3000;

// First pass over a page: every TJ whose array jumps such a gap becomes one TJ per piece, each
// placed by its own Tm, then a Tm and TJ that leave both text matrices where the whole TJ left
// them. True when the content was rewritten; the document changes only then.
Result<bool> prepare_page_text(cos::Document& document, std::size_t page_index);

}  // namespace folionix::edit
