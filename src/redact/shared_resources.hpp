#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cos/document.hpp"
#include "cos/object_id_set.hpp"
#include "redact/error.hpp"

namespace folionix::redact {

enum class XObjectUse { NotInvoked, Invoked, Undetermined };

// Whether the content invokes `target` from `xobjects`, itself or through forms that take their
// resources from the same dictionary (no Resources key of their own). Such forms nested 12 deep,
// or one whose data does not decode, leave the answer Undetermined: a name that might still be
// drawn must not be dropped. Every form is followed once (`visited`).
XObjectUse invokes_xobject(const cos::Document& document, std::span<const cos::Bytes> parts,
                           const cos::Dictionary& xobjects, std::string_view target,
                           std::uint64_t depth, cos::ObjectIdSet& visited);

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
