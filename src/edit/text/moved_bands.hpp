// Bands a producer paints behind a stretch of words (a highlight, a coloured box), drawn as a
// stencil mask of one colour: they follow their words when an edit moves them.
#pragma once

#include <cstddef>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/placed_characters.hpp"

namespace folionix::edit {

// Moves each upright inline image mask of the page's content that is clearly a band behind a
// stretch of the paragraph's old characters (on one line, reaching over their letters' height,
// not much wider than them) to where those characters stand now, as wide as they now are; a band
// whose characters were all deleted goes. A band whose characters now stand on two lines, and
// anything else, is left alone.
Result<void> move_bands_with_words(cos::Document& document, std::size_t page_index,
                                   const CharacterMoves& moves);

// Whether some inline image mask of the page is such a band behind the old characters.
bool bands_behind_characters(const cos::Document& document, std::size_t page_index,
                             const CharacterMoves& moves);

}  // namespace folionix::edit
