// The page without one paragraph, for the edit preview: the overlay paints the edited text over it.
#pragma once

#include <cstddef>

#include "cos/document.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

// Replaces every text-showing operation of the paragraph (and of runs duplicating it) with a TJ
// that shows nothing but advances as far, so the text after it keeps its place. Works on a copy
// that replaces the document only on success.
Result<void> hide_text_block_for_preview(cos::Document& document, std::size_t page_index,
                                         std::size_t block_index);

}  // namespace folionix::edit
