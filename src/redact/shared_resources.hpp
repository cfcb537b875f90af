#pragma once

#include <span>

#include "cos/document.hpp"
#include "cos/object_id_set.hpp"
#include "redact/error.hpp"

namespace folionix::redact {

// After every marked page is rewritten: resources that page-tree nodes hold for the pages below
// them may still name an image or form whose invocations went, or a property list that was
// pruned, and so keep it reachable for the full rewrite. Such a name goes from a node's
// resources unless a page taking its resources from that node still uses it; changed resources
// are written into the node as a direct dictionary, so a shared resources object stays as it
// was for its other holders. A use that cannot be ruled out (forms nested too deep or
// unreadable) refuses with NotVerified.
Result<void> prune_shared_resources(cos::Document& document,
                                    std::span<const cos::ObjectId> affected,
                                    std::span<const cos::Object> removed_properties);

}  // namespace folionix::redact
