#pragma once

#include <cstdint>
#include <optional>

#include "cos/document.hpp"
#include "redact/error.hpp"
#include "redact/structure/marked_content_changes.hpp"

namespace folionix::redact {

// A form XObject that redaction stored as a copy: the structure tree names `replaced`, the page
// now draws `copy`.
struct RewrittenStream {
    cos::ObjectId replaced;
    cos::ObjectId copy;
};

// Repairs the structure tree after the redaction of one content: the page's own content
// (`rewritten` none) or one form XObject drawn on it that was stored as a redacted copy.
// Elements whose marked content changed lose Alt, ActualText and E, kids whose sequences paint
// nothing any more are dropped, and marked-content references into a replaced form follow it to
// its copy. The parent tree and ID tree are only read. An element written in place that would
// need changing, or a tree too large or too deep to follow, refuses (TagsNotCleanable) before
// anything is stored. Returns how many elements whose content changed were changed.
Result<std::uint64_t> clean_structure_tree(cos::Document& document, cos::ObjectId page,
                                           const std::optional<RewrittenStream>& rewritten,
                                           const MarkedContentChanges& changes);

}  // namespace folionix::redact
