// Whether a document font is fixed-pitch, judged as text readers judge it: producers leave the
// descriptor's FixedPitch flag unset for many a typewriter face (pdfTeX's Courier clones among
// them), whose glyphs are nonetheless all drawn as wide as one another.
#pragma once

#include "cos/document.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::fonts {

// Fewer glyph widths than this show nothing: a subset of a proportional face showing only digits,
// or a word such as "bad" in Helvetica, has glyphs all of one width.
inline constexpr std::size_t kFixedPitchMinWidths = 8;

// Glyph widths that differ say no, whatever the flag claims; else the descriptor's FixedPitch
// flag says yes; else, for a simple font, every nonzero width of its Widths equal, when it gives
// at least kFixedPitchMinWidths of them; else, when they are too few to tell, the embedded
// program's own fixed-pitch mark. `read` is `font` as PdfFont read it.
bool judge_fixed_pitch(const cos::Document& document, const cos::Dictionary& font,
                       const PdfFont& read);

}  // namespace folionix::fonts
