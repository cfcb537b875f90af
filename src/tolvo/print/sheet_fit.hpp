#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tolvo/print/ready_pdf.hpp"

namespace folionix::tolvo_print {

// How one sheet must change to print on the job's paper.
struct SheetFit {
    enum class Kind : std::uint8_t {
        Turn,  // only /Rotate changes
        Fit,   // content scaled and centred, boxes replaced, /Rotate set
    };
    Kind kind = Kind::Turn;
    PageBox clip;  // x, y, width, height: the sheet's page box
    double media_width = 0;
    double media_height = 0;
    double scale = 1;  // the matrix is (scale, 0, 0, scale, e, f)
    double e = 0;
    double f = 0;
    std::size_t page = 0;
    std::uint32_t rotation = 0;
};

// The changes that print every sheet on a W x H paper: with `fit`, sheets that do not match
// shrink into the paper less twice `margin` and centre; without, a sheet of another size is
// refused. Sizes within half a point count as equal.
Result<std::vector<SheetFit>> plan_sheet_fits(std::span<const ReadyPage> pages, double paper_width,
                                              double paper_height, bool fit, double margin);

// The print-ready PDF with the changes appended as an incremental update; the bytes read stay
// as they were.
Result<std::vector<std::uint8_t>> write_fitted_pdf(const ReadyPdf& ready,
                                                   std::span<const SheetFit> fits);

}  // namespace folionix::tolvo_print
