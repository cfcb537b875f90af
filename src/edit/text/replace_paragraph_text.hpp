#pragma once

#include <cstddef>
#include <string_view>

#include "cos/document.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

// Gives one paragraph of a page new text and keeps its font, size, colour, place and alignment
// wherever the new text allows. The document changes only on success.
Result<void> replace_paragraph_text(cos::Document& document, std::size_t page_index,
                                    std::size_t block_index, std::string_view text);

}  // namespace folionix::edit
