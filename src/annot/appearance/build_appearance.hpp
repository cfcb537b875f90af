#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "cos/object.hpp"

namespace folionix::annot {

// A box in form space: x0, y0, x1, y1.
using FormBox = std::array<double, 4>;

// The normal appearance of a comment, drawn from its dictionary alone (no reference followed,
// nothing loaded or stored): a Form XObject, or none when this kind or this dictionary can't be
// drawn. What none means is the caller's decision; it is never an error.
std::optional<cos::Stream> build_appearance(const cos::Dictionary& annotation);

// The Form XObject around appearance content: Type, Subtype, FormType 1, BBox (the box as given),
// Resources (taken over, present even when empty), then the Flate filter.
cos::Stream appearance_stream(const FormBox& box, std::string_view content,
                              cos::Dictionary resources);

}  // namespace folionix::annot
