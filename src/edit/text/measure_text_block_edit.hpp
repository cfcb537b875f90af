// Where an edited paragraph will land, found by carrying the edit out on scratch copies.
#pragma once

#include <optional>
#include <string_view>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/text_block_edit.hpp"

namespace folionix::edit {

struct TextBlockEditBounds {
    std::optional<Box> new_bounds;  // the runs the edit changed or added
    Box old_bounds{};
    bool overflows = false;  // the new runs reach more than half a unit past the old box
};

// The document is only read.
Result<TextBlockEditBounds> measure_text_block_edit(const cos::Document& document,
                                                    std::size_t page_index, std::size_t block_index,
                                                    std::string_view new_text,
                                                    const TextBlockEdit& request);

// Whether a request changes nothing of the paragraph's style, place or size.
bool is_empty_request(const TextBlockEdit& request);

}  // namespace folionix::edit
