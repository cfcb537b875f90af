// The letter spacing a producer gave a run by moving each glyph (TJ offsets after every glyph),
// which a run set again in its font must keep as character spacing: laid by the font's own
// advances, its words come out wider and the line's word gaps would take all the difference.
#pragma once

#include "edit/text/text_run.hpp"
#include "fonts/pdf_font.hpp"

namespace folionix::edit {

// How much further apart than the font's advances (at the run's Tc) the run places neighbouring
// letters, in text space: the mean over its pairs of letters near the median. Zero where the run shows fewer
// than three pairs, or the median pair stands within 1 % of an em of its advances, so that a
// kerned pair here and there (TeX's) reads as none.
double placed_letter_spacing(const fonts::PdfFont& font, const TextRun& run, double size,
                             double space_advance);

}  // namespace folionix::edit
