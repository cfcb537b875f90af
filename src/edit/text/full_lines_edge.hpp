// Where the full lines of a justified paragraph end. TeX leaves a line it found no break for
// overfull: the line runs past the edge the others meet, into the margin. Such a line neither
// makes the paragraph ragged nor moves its edge, and a line set again in its place ends at the
// edge.
#pragma once

#include <optional>
#include <span>

namespace folionix::edit {

// The edge the lines ending at `ends` (every line of a paragraph but its last) meet, within a
// quarter of the font `size`: `right` when they all meet it, else the edge most of them end at
// when three or more meet it and one overfull line runs past it by less than five ems; none when
// they don't meet.
std::optional<double> full_lines_edge(std::span<const double> ends, double right, double size);

}  // namespace folionix::edit
