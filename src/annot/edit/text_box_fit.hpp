#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "annot/annot_error.hpp"
#include "annot/edit/comment_geometry.hpp"
#include "annot/edit_context.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// Changes the font size of a text box, typewriter text or callout (1 to 400 points); the box
// grows downwards when the text needs more room. On any failure the comment stays as it was.
Result<void> set_font_size(cos::Document& document, std::uint64_t page, std::uint64_t position,
                           double size, const EditContext& context);

// Rewrites DA with the size (keeping the colour; the font becomes Helv), RC, DS and M.
Result<void> write_font_size(cos::Document& document, cos::ObjectId id, double size,
                             const EditContext& context);

// The box the text needs in the comment: its left, top and width kept (a width from the text
// when it has none), its height from the wrapped lines. None when Rect (or a callout's RD) is
// unusable.
std::optional<Box> fit_text_box(const cos::Document& document, std::uint32_t number,
                                std::string_view text);

// Gives the text box its new box (a callout's line re-attached) and redraws it; the old
// dictionary comes back when the redraw fails.
Result<void> place_text_box(cos::Document& document, cos::ObjectId id, const Box& box,
                            const EditContext& context, bool skip_check);

}  // namespace folionix::annot
