// Underlines and strike-through lines that producers draw as paths of their own (a thin filled
// rectangle, or a thin stroked line) under or through words an edit moved: they follow the words.
#pragma once

#include <cstddef>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/moved_bands.hpp"
#include "edit/text/placed_characters.hpp"

namespace folionix::edit {

// Moves each path of the page's content that is clearly a line under (or through) a stretch of
// the paragraph's old characters onto where those characters stand now, one piece per line
// they take; so do the small holes a clip cut into it where a descender crosses it. A line whose
// characters were all deleted goes. Nothing else is touched: a path thicker than a fraction of
// the font size, outside the line's descent (or strike) band, or reaching past the words is
// left alone.
Result<void> move_underlines_with_words(cos::Document& document, std::size_t page_index,
                                        const CharacterMoves& moves);

// Whether some path of the page's content is such a line under the old characters.
bool underlines_under_characters(const cos::Document& document, std::size_t page_index,
                                 const CharacterMoves& moves);

// Each such line under (or through) a stretch of the characters as the page paints it: its box
// on the page and its colour. A preview that hides the page's lines with its words draws these.
std::vector<PageBand> lines_under_characters(const cos::Document& document,
                                             std::size_t page_index,
                                             std::vector<PlacedCharacter> characters);

}  // namespace folionix::edit
