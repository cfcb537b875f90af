#pragma once

#include <span>

#include "cos/document.hpp"
#include "geom/matrix.hpp"
#include "redact/interp/context.hpp"

namespace folionix::redact::interp {

// Walks the content streams of a page, in drawing order, with one graphics state running across
// them, and removes what lies under the context's marks: covered glyphs are cut out of their
// text-showing operations (the rest keeps its place), paths inside a mark vanish and paths partly
// under one are drawn through a clip that leaves the marks out, inline images under a mark go.
// Streams that need no change keep their bytes; a changed one is written anew in full. In
// count-only mode nothing changes and what lies under the marks is counted.
// Form XObjects that overlap a mark are interpreted the same way; one whose content changes is
// replaced by a copy stored as a new object under a fresh name, listed in `added_xobjects`, and
// a form nested more than 12 deep or unreadable under a mark is removed. Counting passes store
// nothing, so they may run on a scratch copy.
ContentOutcome redact_content(cos::Document& document, PassContext& context,
                              std::span<const cos::Bytes> streams, const cos::Dictionary& resources,
                              const geom::Matrix& initial);

}  // namespace folionix::redact::interp
