// What a producer drew with a paragraph's words but apart from them (link areas, underlines as
// paths, bands behind words as stencil masks), carried along when an edit sets the words
// somewhere else.
#pragma once

#include <cstddef>
#include <vector>

#include "cos/document.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// After `edited` got a new layout of the paragraph `old_block` (of the page's `old_runs`, read
// before the edit), its links, the bands behind its words, and its underlines when
// `underlines`, go where their words now stand. A page whose new text can't be read keeps them
// where they were: the edit itself stands either way.
void carry_word_decorations(cos::Document& edited, std::size_t page_index,
                            const TextBlock& old_block, const std::vector<TextRun>& old_runs,
                            bool underlines);

}  // namespace folionix::edit
