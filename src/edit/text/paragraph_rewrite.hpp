// The paragraph write-back's own route: one new text object in a saved graphics state replaces
// the paragraph's old text operations.
#pragma once

#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/text_block_edit.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

struct ParagraphSource {
    const std::vector<TextRun>& page_runs;
    const TextBlock& block;
    std::vector<const TextRun*> runs;  // the paragraph's, first to last
    bool turned = false;
};

Result<void> rewrite_paragraph_in_place(cos::Document& document, std::size_t page_index,
                                        const ParagraphSource& paragraph, std::string_view text,
                                        const TextBlockEdit& request);

// The text as it is laid out: each line's words joined by one space, lines by line feeds.
std::string normalise_paragraph_text(std::string_view text);

// The operations that stroke in the colours the fill operations set.
std::vector<content::Operation> fill_to_stroke_ops(const std::vector<content::Operation>& fill);

Error error_paragraph_has_no_font();

}  // namespace folionix::edit
