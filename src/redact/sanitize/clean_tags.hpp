#pragma once

#include "cos/document.hpp"
#include "cos/object_id_set.hpp"
#include "redact/error.hpp"

namespace folionix::redact::sanitize {

// Drops the object-reference kids that name removed annotations from every structure element,
// so the structure tree no longer keeps them reachable. An element left without kids loses its
// alternate descriptions (Alt, ActualText, T, E) too. The parent tree and ID tree are only read.
// An element written in place that names a removed annotation, or a tree too large to follow,
// refuses (TagsNotCleanable) before anything changes.
Result<void> clean_tags_of_removed_annotations(cos::Document& document,
                                               const cos::ObjectIdSet& removed);

}  // namespace folionix::redact::sanitize
