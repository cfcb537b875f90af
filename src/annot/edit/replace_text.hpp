#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "annot/annot_error.hpp"
#include "annot/edit/comment_geometry.hpp"
#include "annot/edit_context.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// The look of one comment of a pair.
struct CommentLook {
    std::optional<Rgb3> fill;
    Rgb3 colour{0, 0, 0};
    double opacity = 1;
    double border_width = 1;
};

// Proposes new wording for selected text: a strike-out over the quadrilaterals and a caret at the
// end of the last one holding the text, grouped with it. Returns the strike-out's position.
Result<std::uint64_t> add_replace_text(cos::Document& document, std::uint64_t page,
                                       const std::vector<Quad>& quads, std::string_view text,
                                       std::string_view author, const CommentLook& strike_look,
                                       const CommentLook& caret_look,
                                       const EditContext& strike_context,
                                       const EditContext& caret_context);

// The caret's box at the right end of a piece of text: a square whose side follows the text's
// height (4 to 24 points).
Box replacement_caret_box(const Quad& last);

}  // namespace folionix::annot
