#pragma once

#include <vector>

#include "engine/office/office_model.hpp"

// The lines of a page read column by column, as a reader reads a paper set in columns.
namespace folionix::engine::office {

// Renumbers the runs' lines (`TextRun::line`, from 1) and puts the runs in that order: a
// region of the page is split at a gap that runs down its whole height (a column gutter), its
// columns read left to right, or, where no such gap exists (a title across both columns),
// across its widest gap between lines, the upper part first. Lines themselves stay whole, and
// a region that splits no further keeps the order it came in.
void order_by_columns(std::vector<TextRun>& runs);

}  // namespace folionix::engine::office
