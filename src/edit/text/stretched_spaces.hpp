// Word spaces widened for a justified line in fonts whose space is not the one-byte code 32,
// the only code word spacing (Tw) moves: two-byte fonts, as browsers and many converters write.
#pragma once

#include <string_view>
#include <vector>

#include "content/operation.hpp"
#include "edit/error.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::edit {

struct KeptGlyphs;

// How narrow a justified line's word space may be squeezed to keep a word on the line, as a
// share of the font's own space: a third off, the shrink TeX's Computer Modern faces allow (a
// 3.33 pt space shrinks by 1.11 pt at 10 pt). A tighter bound makes words look run together; a
// looser one sends words down that the producer's lines held.
inline constexpr double kMinSpaceShare = 2.0 / 3.0;

// Whether word spacing widens the text's spaces in this font (a font that draws no space is
// shown with moves that include the word spacing, so it counts as widened too).
bool word_spacing_moves_spaces(const fonts::PdfFont& font, std::string_view text);

// The operations that show the text in the already selected font with `extra` text space units
// after each of its spaces: one TJ whose moves follow the spaces. The words of `kept` are shown
// in their own codes.
Result<std::vector<content::Operation>> stretched_text_ops(const fonts::PdfFont& font,
                                                           std::string_view text, double size,
                                                           double space_advance, double char_spacing,
                                                           double word_spacing, double extra,
                                                           const KeptGlyphs* kept = nullptr);

}  // namespace folionix::edit
