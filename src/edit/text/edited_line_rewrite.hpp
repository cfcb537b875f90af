// Typing that stays inside one line of a paragraph the line-by-line retyping can't take (lines
// of several fonts): only that line is set again, to the paragraph's edge when it is justified,
// so the lines after it keep their words, places and word gaps.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// None when the change reaches past its line, when the line's new words no longer fit it (the
// caller then sets the lines from it on), or when the paragraph is neither flush left nor
// justified.
std::optional<Result<void>> rewrite_edited_line(cos::Document& document, std::size_t page_index,
                                                const std::vector<TextRun>& runs,
                                                const TextBlock& block,
                                                const std::string& new_text);

}  // namespace folionix::edit
