#pragma once

#include <cstdint>

#include "annot/annot_error.hpp"
#include "annot/edit/new_comment.hpp"
#include "annot/edit_context.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// Creates one comment with its appearance (a sticky note with its pop-up) on the request's page
// and returns its position in the page's /Annots. Checks run before anything is written; a
// failure after that leaves unreferenced objects, so callers apply it to a working copy.
Result<std::uint64_t> create_comment(cos::Document& document, const NewComment& request,
                                     const EditContext& context);

// Sets the annotation's Popup to the pop-up object.
Result<void> set_popup(cos::Document& document, std::uint32_t annotation, std::uint32_t popup);

}  // namespace folionix::annot
