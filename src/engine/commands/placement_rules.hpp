#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/commands/edit_records.hpp"

// Placement rules of edits that need no editing code: where a clicked stamp and an unplaced
// picture go, the matrices that move and flip a page image, and how imported form data is told
// apart from XFA data.
namespace folionix::engine {

// The corners of a picture stamp. Two equal corners are a click: the picture, scaled down to fit
// 200 points and turned with the page (90 or 270 degrees swap its sides), is centred on it.
// Other corners are kept.
std::array<Point, 2> stamp_corners(double picture_width, double picture_height,
                                   std::int64_t page_rotation, Point corner_a, Point corner_b);

// The rectangle of a picture added without a placement: centred on the page, no larger than
// 80% of either side and never enlarged.
Rect centred_picture(double page_width, double page_height, double picture_width,
                     double picture_height);

// A PDF matrix [a b c d e f].
using Matrix = std::array<double, 6>;

// The matrix that moves and scales an image's box onto a rectangle; a side of zero counts as
// a millionth of a point, so that nothing is divided by zero.
Matrix image_move_matrix(const Rect& box, const Rect& to);
// The mirror of an image about its box's centre: axis 1 horizontal, 0 vertical.
Matrix image_flip_matrix(const Rect& box, std::uint8_t axis);

// Whether form-data text is XFA data: after byte-order marks and at most 100 leading processing
// instructions, comments and declarations within its first 64 KiB, its root element's local
// name is none of xfdf, html, body and fields.
bool is_xfa_data(std::string_view text);

}  // namespace folionix::engine
