#include "edit/text/replace_paragraph_text.hpp"

#include <string>

#include "edit/text/text_block_edit.hpp"

namespace folionix::edit {

// The whole paragraph is rewritten rather than its runs one by one, so that longer text wraps
// within the paragraph and a centred paragraph stays centred.
Result<void> replace_paragraph_text(cos::Document& document, std::size_t page_index,
                                    std::size_t block_index, std::string_view text) {
    return edit_text_block(document, page_index, block_index, std::string(text), TextBlockEdit{});
}

}  // namespace folionix::edit
