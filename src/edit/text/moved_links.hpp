// Link annotations over words that an edit moved: their click areas follow the words.
#pragma once

#include <cstddef>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/placed_characters.hpp"

namespace folionix::edit {

// Each link on the page whose area (its QuadPoints, else its Rect) covered characters of the
// paragraph is set over the same characters where they stand now: one area per line they now
// take, the Rect their union. A link whose characters were all deleted leaves the page's
// /Annots. Links over other text keep their bytes.
Result<void> move_links_with_words(cos::Document& document, std::size_t page_index,
                                   const CharacterMoves& moves);

// Whether some link of the page lies over the old characters, so that an edit may move it.
bool links_over_characters(const cos::Document& document, std::size_t page_index,
                           const CharacterMoves& moves);

}  // namespace folionix::edit
