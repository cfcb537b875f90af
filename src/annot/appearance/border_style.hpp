#pragma once

#include <string>

#include "cos/object.hpp"

namespace folionix::annot {

// The border width of a comment: BS W, else the third number of Border, else 1; never negative.
double border_width(const cos::Dictionary& annotation);

// "[d1 d2 ...] 0 d" and a line feed for a dashed border (BS S /D), with [3] when BS D is missing
// or unusable; empty for every other border.
std::string dash_pattern(const cos::Dictionary& annotation);

// BS S as written (any name), "S" when BS or its S is missing or no name: a border without a
// style is solid.
std::string border_style_name(const cos::Dictionary& annotation);

// The border style dictionary when it is written in place (a stream's dictionary counts);
// a reference is not followed.
const cos::Dictionary* border_style_dict(const cos::Dictionary& annotation);

}  // namespace folionix::annot
