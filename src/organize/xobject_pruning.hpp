#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "cos/document.hpp"
#include "organize/error.hpp"

namespace folionix::organize {

// Where a resource or XObject dictionary sits: depth 0 is the object itself, depth 1 the
// dictionary held directly in the object's /XObject (or /Resources) entry, depth 2 the /XObject
// dictionary held directly in the /Resources dictionary held directly in the object.
struct DictLocation {
    std::uint32_t depth = 0;
    cos::ObjectId object;

    auto operator<=>(const DictLocation&) const = default;
};

// Walk units the reachability walks of Type 3 font resources may spend in one run.
inline constexpr std::uint64_t XOBJECT_WALK_BUDGET = 10000;
// Forms nested this deep below a page keep their XObject dictionary whole, unexamined.
inline constexpr std::uint8_t MAX_FORM_SCAN_DEPTH = 9;
// More entries than this in one font dictionary stop the pruning.
inline constexpr std::size_t MAX_FONT_ENTRIES = 10000;

// Removes from the XObject dictionaries of the pages every name that no page content (or form
// it draws) draws. Dictionaries whose use cannot be known for sure are left whole.
Result<void> prune_unused_xobjects(cos::Document& document);

// Removes every entry whose key is not among `names`; returns how many were removed.
std::size_t remove_unlisted_entries(cos::Dictionary& dict, const std::set<std::string>& names);

// Sets the /Resources entry of an object and stores it back.
Result<void> set_resources_entry(cos::Document& document, cos::ObjectId id,
                                 cos::Dictionary resources);

}  // namespace folionix::organize
