// A line of a code listing set again alone, however long typing makes it: it never wraps onto
// the code below, as a code editor keeps a long line one line, and it stops at the page's edge
// and at text beside it on its line.
#pragma once

#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// How far right the line of `block` may reach: the page's edge, or short of the first text
// beside it on its line.
double code_line_room(const cos::Document& document, std::size_t page_index,
                      const std::vector<TextRun>& runs, const TextBlock& block);

// Whether `after` (the page read again after the line was written) keeps to the line: no text
// on a baseline the page had none on (`before`), nothing past `room`.
bool kept_to_its_line(const std::vector<TextRun>& before, const std::vector<TextRun>& after,
                      const TextBlock& block, double room);

// The refusal of a line that would pass the page's edge or the text beside it.
Error code_line_too_long();

// Sets the line of `block` (one line) again in its runs' own fonts, left where it starts, as
// wide as its room lets it; the refusal when it would not fit there.
Result<void> rewrite_code_line(cos::Document& document, std::size_t page_index,
                               const std::vector<TextRun>& runs, const TextBlock& block,
                               const std::string& new_text);

}  // namespace folionix::edit
