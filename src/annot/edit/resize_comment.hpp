#pragma once

#include <cstdint>

#include "annot/annot_error.hpp"
#include "annot/edit/comment_geometry.hpp"
#include "annot/edit_context.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// Gives the comment a new rectangle (two opposite corners in any order). A drawing is scaled
// into it keeping its strokes' distance to the edges, a stamp only gets the new Rect (its
// picture stretches), rectangles, ovals and text boxes go through the box placement. Other
// kinds and locked comments are refused; a refusal leaves the comment as it was.
Result<void> resize_comment(cos::Document& document, std::uint64_t page, std::uint64_t position,
                            const Box& corners, const EditContext& context);

}  // namespace folionix::annot
