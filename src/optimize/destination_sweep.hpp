#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "cos/error.hpp"
#include "optimize/name_trees.hpp"

namespace folionix::optimize {

// Deletes the named destinations that nothing in the document calls by name, from the /Dests
// name tree (rebuilt as one sorted leaf) and from the catalog's /Dests dictionary. A tree whose
// walk passed anything over is left as it was. The number of names removed.
cos::Result<std::uint64_t> prune_unreferenced_destinations(cos::Document& document);

// Adds the names that one object uses as a /Dest, or as the /D of a go-to action; a reference
// to a name or string object counts as that name.
void collect_destination_names(const cos::Document& document, NameSet& names,
                               const cos::Object& object);

// The entries whose key is among the names, in their order.
std::vector<NameTreeEntry> referenced_entries(const std::vector<NameTreeEntry>& entries,
                                              const NameSet& names);

}  // namespace folionix::optimize
