// A page's paragraphs for the text export: one style to a paragraph, the page left unchanged.
#pragma once

#include <cstddef>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

struct ExportedPage {
    std::vector<TextBlock> blocks;
    bool forms_skipped = false;  // some Form XObject was left unread for the nesting limits
};

// The document is only read.
Result<ExportedPage> export_text_blocks(const cos::Document& document, std::size_t page_index);

}  // namespace folionix::edit
