#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/office/office_model.hpp"

// List markers that a page draws as shapes rather than as text: a browser prints a list's
// bullets as small filled discs or squares beside each item's first line, so the text alone shows
// no item starting, and the items read as lines of one paragraph.
namespace folionix::engine::office {

// Puts a bullet ("• ") before each line of `runs` (those that carry the text extraction's lines)
// that a painted path of `painted` (boxes min x, min y, max x, max y on the displayed page) stands
// before as a list marker: a small shape about as wide as it is high, at the line's middle, a gap
// of under two type sizes left of its start. The bullet is a run of the line's own, where the
// shape is, so the line opens a list item as a marker set in text does, its text after it.
void add_drawn_list_markers(std::vector<TextRun>& runs,
                            std::span<const std::array<double, 4>> painted);

}  // namespace folionix::engine::office
