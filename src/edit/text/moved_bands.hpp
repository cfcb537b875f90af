// Bands a producer paints behind a stretch of words (a highlight, a coloured box), drawn as a
// stencil mask of one colour or a filled rectangle: they follow their words when an edit moves
// them.
#pragma once

#include <cstddef>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/placed_characters.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// Moves each upright inline image mask or filled one-rectangle path of the page's content that
// is clearly a band behind a stretch of the paragraph's old characters (on one line, reaching
// over their letters' height, not much wider than them) to where those characters stand now, as
// wide as they now are; a band whose characters were all deleted goes. A band whose characters now stand on two lines, and
// anything else, is left alone.
Result<void> move_bands_with_words(cos::Document& document, std::size_t page_index,
                                   const CharacterMoves& moves);

// The old characters (indices into `moves.before`) a band of the page at `box` stands behind:
// whose middles it covers, all on one line, the band reaching over their letters from below
// their baseline and not far past their ends; empty for anything else.
std::vector<std::size_t> characters_behind_band(const Box& box, const CharacterMoves& moves);

// Whether some mask or filled rectangle of the page is such a band behind the old characters.
bool bands_behind_characters(const cos::Document& document, std::size_t page_index,
                             const CharacterMoves& moves);

// A band as the page paints it: its box on the page and its colour.
struct PageBand {
    Box box{};
    Rgb colour{};
};

// The page's upright inline image masks and filled one-rectangle paths, each a band that may
// stand behind words.
std::vector<PageBand> page_bands(const cos::Document& document, std::size_t page_index);

// What an edit did to the page's bands: those no longer where they were, and where bands now
// stand that stood nowhere before (a moved band is in both).
struct BandChanges {
    std::vector<PageBand> gone;
    std::vector<PageBand> placed;
};
BandChanges band_changes(const std::vector<PageBand>& before, const std::vector<PageBand>& after);

}  // namespace folionix::edit
