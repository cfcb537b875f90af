// Highlights a producer paints as a filled path of rounded outlines, one per line of the words
// they mark, in a form drawn over the page (LaTeX's soul-style highlights distilled by
// Ghostscript, with a multiply blend so the words show through): they follow their words.
#pragma once

#include <cstddef>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/moved_bands.hpp"
#include "edit/text/placed_characters.hpp"

namespace folionix::edit {

// Rewrites each filled path of a form the page draws once (upright) whose every outline is a band
// behind the paragraph's old characters: one outline per line those characters now stand on,
// each shaped as the outline that stood on their old line, its ends moved with their words'
// ends; a path whose characters were all deleted goes. Paths with outlines behind other text,
// and everything else, are left alone.
Result<void> move_form_bands_with_words(cos::Document& document, std::size_t page_index,
                                        const CharacterMoves& moves);

// Whether some form the page draws holds such a path behind the old characters.
bool form_bands_behind_characters(const cos::Document& document, std::size_t page_index,
                                  const CharacterMoves& moves);

// Each outline of those paths, as a band of the page: its box and colour.
std::vector<PageBand> form_page_bands(const cos::Document& document, std::size_t page_index);

}  // namespace folionix::edit
