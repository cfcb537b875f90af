#pragma once

#include <array>
#include <span>
#include <string>

namespace folionix::ocr {

// A recognised word placed in the page's user space (points, y up). `origin` is where the text
// starts on the box's lower edge as it reads, `along` runs to the end of the box, `across` to
// its top edge; on turned pages both vectors turn with the page.
struct PlacedWord {
    std::string text;
    std::array<double, 2> origin{};
    std::array<double, 2> along{};
    std::array<double, 2> across{};
};

// Page content drawing every word invisibly (text rendering mode 3) in Helvetica, resource
// FXHelv, stretched by one text matrix per word over its box, inside an OCR marked-content
// sequence, in the order given. A box is its line's band, from the descender's depth to the
// cap height, so the words of a line (boxes of one height on one lower edge) take one size and
// one baseline. A word turned a little off the page's axes, whose letters step across the line
// by more than a quarter of a point, stands in a span whose ActualText is the word as its
// glyphs show it, so that readers keep it one word. Where a reader cuts a long turned line,
// one of the two words at the cut reaches over the gap to the other (bridge_reach_cuts), so
// that the line's pieces are read in order. Words of zero width or height are left out.
// Never fails.
std::string text_layer_content(std::span<const PlacedWord> words);

// A number as the text layer writes it: four decimals at most, trailing zeros and point
// removed, below 1e-9 in size (and "-0") written "0".
std::string layer_number(double value);

}  // namespace folionix::ocr
