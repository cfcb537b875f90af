// Word spaces widened for a justified line in fonts whose space is not the one-byte code 32,
// the only code word spacing (Tw) moves: two-byte fonts, as browsers and many converters write.
#pragma once

#include <string_view>
#include <vector>

#include "content/operation.hpp"
#include "edit/error.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::edit {

// Whether word spacing widens the text's spaces in this font (a font that draws no space is
// shown with moves that include the word spacing, so it counts as widened too).
bool word_spacing_moves_spaces(const fonts::PdfFont& font, std::string_view text);

// The operations that show the text in the already selected font with `extra` text space units
// after each of its spaces: one TJ whose moves follow the spaces.
Result<std::vector<content::Operation>> stretched_text_ops(const fonts::PdfFont& font,
                                                           std::string_view text, double size,
                                                           double space_advance, double char_spacing,
                                                           double word_spacing, double extra);

}  // namespace folionix::edit
