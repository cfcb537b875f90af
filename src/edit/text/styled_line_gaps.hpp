// How a justified or squeezed line of the styled paragraph reaches its edge: the share of what
// it lacks each group's word spaces (or a CJK group's letters) take, and what each gives up when
// the line took its words by narrowing them.
#pragma once

#include <vector>

#include "edit/text/styled_emitter.hpp"
#include "edit/text/styled_layout.hpp"

namespace folionix::edit::styled {

// How a justified line holding CJK text reaches its edge: by one share of what it lacks after
// each character of its CJK groups (their spaces too) and in each word space of its other
// groups, as its producers spread such lines. The ideographs then keep about the pitch of the
// lines around them, and a Latin word typed among them its own letter spacing, instead of the
// line's one space taking the whole of it. No gaps for other lines, or where a group is shaped
// glyph by glyph.
struct LetterGaps {
    std::vector<bool> spread;  // per group: its characters take a share after each
    double count = 0;          // the shares the line's room is split into
};


// The word spaces of a line's groups: how many each group has that stretching widens, the width
// they are set at, and their mean width over the line. None where the line has none, or a group's
// can't be measured.
struct LineSpaces {
    std::vector<double> count;
    std::vector<double> width;
    double total = 0;
    double mean = 0;
};

LetterGaps letter_gaps(const StyledLine& line, const Emitter& emit);
std::optional<LineSpaces> line_spaces(const std::vector<Group>& groups, const Emitter& emit);
std::vector<double> stretches_to(const LineSpaces& spaces, double level);
std::vector<double> squeezes(const std::vector<Group>& groups, const LineSpaces& spaces,
                             double over);

}  // namespace folionix::edit::styled
