#pragma once

#include <array>

#include "annot/annot_error.hpp"
#include "annot/edit/new_comment.hpp"

namespace folionix::annot {

// min x, min y, max x, max y.
using Box = std::array<double, 4>;

// Numbers further out than this are refused as gesture data: they are surely a fault and would
// make absurd rectangles.
inline constexpr double kMaxCoordinate = 10'000'000;

// Finite and of a magnitude below kMaxCoordinate.
bool acceptable_number(double value);

// Checks the gesture of a new comment and works out its rectangle, widened where a line width,
// line endings or a cloud border draw outside the points. `width` is the border width, 0 when
// not above 0. Fails with "invalid {noun}" naming the gesture.
Result<Box> comment_rect(const CommentTool& tool, double width);

// The box where a callout's line meets its text box, by where the knee lies.
Point callout_anchor(const Box& box, Point knee);

// The two corners ordered into a box.
Box normalised(const Corners& corners);

}  // namespace folionix::annot
