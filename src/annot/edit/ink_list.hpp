#pragma once

#include <vector>

#include "annot/edit/new_comment.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// The strokes of an ink comment's InkList (references followed): one stroke per element, its
// integers and reals paired into points (an odd last number and points that are not finite
// dropped); an element that is not an array gives a stroke without points. No strokes when
// InkList is missing or not an array.
std::vector<Stroke> read_ink_strokes(const cos::Document& document,
                                     const cos::Dictionary& annotation);

}  // namespace folionix::annot
