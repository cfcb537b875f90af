// One paragraph of a page picked for editing, after checking that it is still the paragraph the
// caller saw, and optionally laid out with the text and style it is about to get.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/text_block_edit.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// What to lay the paragraph out with; nothing set reads it as it stands.
struct TextBlockOptions {
    std::optional<std::string> new_text;  // its lines joined with line feeds
    std::optional<TextBlockEdit> edit;
};

struct TextBlockForEditing {
    TextBlock block;
    std::vector<TextRun> runs;  // every run of the page, numbered as `block.runs` numbers them
    // The paragraph as laid out: whether it takes one line, and its left and right ends.
    bool one_line = true;
    double left = 0;
    double right = 0;
};

// "text block does not exist" when the page has no such paragraph or it no longer holds
// `expected` (its text, lines joined with one space). The document is only read.
Result<TextBlockForEditing> text_block_at(const cos::Document& document, std::size_t page_index,
                                          std::size_t block_index, std::string_view expected,
                                          const TextBlockOptions& options = {});

// The same, over the page's runs read already (numbered as the editor reads them).
Result<TextBlockForEditing> text_block_at(const cos::Document& document, std::size_t page_index,
                                          std::vector<TextRun> runs, std::size_t block_index,
                                          std::string_view expected,
                                          const TextBlockOptions& options = {});

}  // namespace folionix::edit
