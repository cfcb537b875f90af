#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

// The byte of the paragraph's `layout_text` at the character boundary nearest a page point, on
// the paragraph line nearest the point, taken from the places the page's glyphs are drawn at
// (each line's own baseline and extent); in right-to-left text a boundary stands at the right
// end of the character after it. None when that line has a run whose characters carry no
// places (ActualText) or the paragraph has no line.
std::optional<std::size_t> caret_byte_at(const TextBlock& block, const std::vector<TextRun>& runs,
                                         PagePoint point);

}  // namespace folionix::edit
