#pragma once

#include <optional>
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

// The request an edit of an invisible paragraph's text is written with. A recognised layer's
// font is made never to be seen (Tesseract's draws every letter as a box), so unless the request
// chose a font the new text is set in Helvetica at visible_text_size (unless a size is asked
// for), at its own widths, over a white cover of the scanned words. A visible paragraph's
// request is returned as it is.
TextBlockEdit visible_text_request(const TextBlock& block, const std::vector<TextRun>& runs,
                                   TextBlockEdit request);

}  // namespace folionix::edit
