#pragma once

#include <vector>

#include "render/text_types.hpp"

namespace folionix::render {

// One line of a reading-order group as the gutter search sees it: its glyph boxes sorted by
// their left edge and its height. Lines come sorted from top to bottom.
struct LineExtent {
    std::vector<Box> boxes;
    float height = 0;
};

// The pitch of a line set on a fixed-pitch character grid (a line of a code listing): every
// glyph as wide as the others and starting a whole number of pitches from the line's first;
// 0 for any other line, or one of too few glyphs to tell.
float grid_pitch(const LineExtent& line);

// Where each line is to be cut into column pieces: for every line the x positions (ascending)
// of the column gutters it crosses. A gutter is an empty strip down a run of lines that no
// line of the run overlaps, with column text on both sides and a column edge along it (the
// text after it starting at one x, or the text before it ending at one x), so that lines drawn
// or merged across two columns are read column by column while a wide word space, even one
// repeated a few lines down, is not. Column text is wide between the gaps that part a table
// row's cells: the gaps between a table's columns are no gutters, and neither are the spaces
// of a code listing's lines, all on one character grid.
std::vector<std::vector<float>> gutter_cuts(const std::vector<LineExtent>& lines);

}  // namespace folionix::render
