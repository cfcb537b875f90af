#pragma once

#include <span>

#include "cos/document.hpp"
#include "cos/error.hpp"
#include "redact/structure/structure_cleanup.hpp"

namespace folionix::redact {

inline constexpr std::size_t kMaxSharedFormWalk = 100000;

// After forms were cleaned into copies page by page: resources that still name an original
// form, on a page or tree node that never drew it or in another form, would keep the removed
// content in the file. Walks the page tree from the catalog and the forms its resources name,
// and points every such name at the form's cleaned copy. Resources held as their own object
// are changed in place, for every holder. Nothing to do when `forms` is empty; a walk past
// kMaxSharedFormWalk objects fails rather than leave some names unchanged.
std::expected<void, cos::Error> update_shared_forms(cos::Document& document,
                                                    std::span<const RewrittenStream> forms);

}  // namespace folionix::redact
