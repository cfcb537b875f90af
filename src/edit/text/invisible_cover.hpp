#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "content/operation.hpp"
#include "edit/error.hpp"
#include "edit/text/text_block_edit.hpp"
#include "edit/text/text_run.hpp"
#include "geom/matrix.hpp"

namespace folionix::edit {

// For an invisible paragraph (a recognised-text layer), the operations that make its new text
// visible: an optional cover over the scan below its runs, then "0 Tr". Nothing for visible text.
// Given the size the new text is set at, an upright line's cover is its visible_text_band.
Result<std::vector<content::Operation>> paragraph_cover_ops(
    const TextBlock& block, const std::vector<TextRun>& runs, const std::optional<Rgb>& cover,
    const geom::Matrix& ctm, std::optional<double> text_size = std::nullopt);

// The size an invisible paragraph's new text is set at in Helvetica: the size at which each old
// line spans the width the scan's words take there, at most the layer's own size (a line's full
// height); none for a visible paragraph or one without text to measure.
std::optional<double> visible_text_size(const TextBlock& block, const std::vector<TextRun>& runs);

// The box of a run's line set visibly at `size`: the run's width, Helvetica's descenders to
// ascenders (rounded out) about its baseline. The box of a layer's run is a whole row high above
// its baseline and reaches into the line above.
Box visible_text_band(const TextRun& run, double size);

// The box a paragraph is shown and picked by: an invisible paragraph's from the lowest to the
// highest visible_text_band of its runs at visible_text_size (its runs' own boxes are row-high
// and overlap the line above, so a click on a line's letters could pick the line below); any
// other paragraph's bounds.
Box shown_paragraph_bounds(const TextBlock& block, const std::vector<TextRun>& runs);

// How far right an invisible paragraph's new text, set at `size`, may reach: the right edge of
// the recognised words its text object holds (the scan's paragraph, which the producer writes
// as one), or a space short of a recognised word further along its baseline; never less than
// its own right edge.
double visible_column_right(const TextBlock& block, const std::vector<TextRun>& runs, double size);

// The request an edit of an invisible paragraph's text is written with. A recognised layer's
// font is made never to be seen (Tesseract's draws every letter as a box), so unless the request
// chose a font the new text is set in Helvetica at visible_text_size (unless a size is asked
// for), over a white cover of the scanned words, wrapped at visible_column_right (unless a
// width is asked for). Its letters keep their own widths, narrowed (to no less than 80%) when
// that keeps the new `text` on as many lines as it has inside the column. A visible paragraph's
// request is returned as it is.
TextBlockEdit visible_text_request(const TextBlock& block, const std::vector<TextRun>& runs,
                                   std::string_view text, TextBlockEdit request);

}  // namespace folionix::edit
