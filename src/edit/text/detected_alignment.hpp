// How a paragraph's lines sit, read from where the page draws them.
#pragma once

#include <cstddef>
#include <vector>

#include "edit/text/text_block_edit.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// Center, Right, Justify or Left for the lines of `block` among the page's `runs`; `size` is the
// paragraph's font size, the tolerance of every comparison.
//
// Three or more lines whose ends (all but the last) meet the right edge and whose starts (all but
// an indented first) meet are justified, also when a line TeX left overfull runs past that edge.
// Lines of several widths whose middles meet are centred, and those whose right edges meet are
// right-aligned. A single line is centred when its middle is the middle of the column the page's
// other text spans and it starts clear of that column's left edge; a single line is never taken
// as right-aligned, as the last line of a column's justified paragraph looks just the same.
ParagraphAlign detected_alignment(const TextBlock& block, const std::vector<TextRun>& runs,
                                  double size);

// For each line holding a run of `runs`, where its leftmost run starts; a line with none gives
// no entry.
std::vector<double> line_left_edges(const std::vector<std::vector<std::size_t>>& lines,
                                    const std::vector<TextRun>& runs);

// Whether every line's middle lies closer than `size` to `centre`; false when a line holds no
// run of `runs`. A line ends at its last visible glyph (a producer's word gap after the last word
// is no ink), and a CJK closing mark hung past the other lines' end does not count.
bool lines_centred(const std::vector<std::vector<std::size_t>>& lines,
                   const std::vector<TextRun>& runs, double centre, double size);

// The right edge the paragraph's lines are set to: its bounds' right, or where its lines end
// without the CJK closing marks hung past that end (a typesetter of CJK text hangs a comma rather
// than carry it down with the character before it).
double measure_right(const TextBlock& block, const std::vector<TextRun>& runs);

// Whether the paragraph reads right to left and every line but its last reaches both its edges:
// justified, though its flush-right last line makes it read as aligned right.
bool justified_right_to_left(const TextBlock& block, const std::vector<TextRun>& runs);

// Whether the lines are justified beside a floating box: their ends (all but the last) meet at
// the box's edge and, past it, at the paragraph's right edge, and their starts meet. What the
// paragraph shows itself as; a rewrite still sets such lines as left-aligned, since it doesn't
// know the box's edge.
bool justified_beside_a_box(const TextBlock& block, const std::vector<TextRun>& runs, double size);

}  // namespace folionix::edit
