#pragma once

#include <cstdint>

#include "annot/annot_error.hpp"
#include "annot/edit/style_rewrite.hpp"
#include "annot/edit_context.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// Changes colour, opacity, border width and line endings of an existing comment and redraws
// it. Every check runs before anything is written, so a refused request changes nothing; when
// the redraw fails the comment gets its previous dictionary back. `change.free_text` is decided
// here from the comment's kind.
Result<void> restyle_comment(cos::Document& document, std::uint64_t page, std::uint64_t position,
                             StyleChange change, const EditContext& context);

}  // namespace folionix::annot
