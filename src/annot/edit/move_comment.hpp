#pragma once

#include <cstdint>
#include <optional>

#include "annot/annot_error.hpp"
#include "annot/edit_context.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// Shifts the comment's geometry (Rect, QuadPoints, L, CL, Vertices, InkList) and its pop-up's
// Rect by (dx, dy). The appearance is kept: it is drawn relative to Rect.
Result<void> move_comment(cos::Document& document, std::uint64_t page, std::uint64_t position,
                          double dx, double dy, const EditContext& context);

// The array with its numbers shifted (x by dx, y by dy alternately): the first four only, or all.
std::optional<cos::Object> shift_numbers(const cos::Object& value, double dx, double dy, bool all);

}  // namespace folionix::annot
