#pragma once

#include <cstddef>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// Second pass over a (prepared) page: the interpreter's records merged into runs, text stored in
// visual order put back into logical order, blank runs dropped. The document is not changed.
Result<std::vector<TextRun>> collect_text_runs(const cos::Document& document,
                                               std::size_t page_index);

// The boxes of the page's drawn text whose glyphs no font of it tells the letters of (no name,
// map or ToUnicode entry): such text makes no run, so no paragraph holds it. Content order; the
// document is not changed.
Result<std::vector<Box>> unreadable_text_boxes(const cos::Document& document,
                                               std::size_t page_index);

// The runs of a page for the text export: like collect_text_runs, and also the text drawn
// inside Form XObjects, in content order; a form's runs never join the page's. Sets
// `forms_skipped` when the nesting limits left a form unread.
Result<std::vector<TextRun>> collect_runs_through_forms(const cos::Document& document,
                                                        std::size_t page_index,
                                                        bool& forms_skipped);

// The boxes of the text the page draws inside Form XObjects (a page made of a placed template,
// a stamp's words), which no paragraph of the page's own content holds. Content order; the
// document is not changed.
Result<std::vector<Box>> form_text_boxes(const cos::Document& document, std::size_t page_index);

// A page's paragraphs as every editing operation numbers them: both passes on a scratch copy,
// runs grouped with mixed styles allowed. The caller's document is never changed.
Result<std::vector<TextBlock>> page_text_blocks(const cos::Document& document,
                                                std::size_t page_index);

}  // namespace folionix::edit
