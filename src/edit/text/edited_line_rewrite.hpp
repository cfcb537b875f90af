// Typing in a paragraph the line-by-line retyping can't take (lines of several fonts): only the
// edited line, and the lines below it the change carries words into or takes words up from, are
// set again (to the paragraph's edge when it is justified), so the lines after them keep their
// words, places and word gaps.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/text_block_edit.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// For a visible paragraph set flush left or justified (`align`, as the page shows it). None
// when the change reaches past its line or the carry runs on past a few lines (the caller then
// sets the lines from the edited one on).
std::optional<Result<void>> rewrite_edited_line(cos::Document& document, std::size_t page_index,
                                                const std::vector<TextRun>& runs,
                                                const TextBlock& block,
                                                const std::string& new_text,
                                                ParagraphAlign align);

}  // namespace folionix::edit
