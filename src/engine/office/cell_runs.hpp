#pragma once

#include <cstddef>
#include <vector>

#include "engine/office/office_model.hpp"

// A table cell's text as one run: the text extraction parts a cell's line where its face
// changes or a word is set apart, and a cell whose text wraps at a broken word goes on at the
// start of the cell on the line below.
namespace folionix::engine::office {

struct CellRuns {
    std::vector<TextRun> runs;
    std::vector<std::size_t> of;  // for each run given, the run of `runs` that holds it
};

// The runs with those of one cell's text joined: runs on one line of the text extraction that
// follow each other a word space apart or less in one size, and the start of the next line
// under a run that is no line's first and ends in a word broken at a hyphen, when that next
// line starts there in a small letter with nothing before it.
CellRuns cell_runs(const std::vector<TextRun>& runs);

}  // namespace folionix::engine::office
