#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "cos/object.hpp"

namespace folionix::cos {

// One entry of a document's changed-object map: the object as it now stands (object set), or
// freed (object empty). Either way with its generation.
struct ChangedSlot {
    std::uint16_t generation = 0;
    SharedObject object;  // null when the number was freed

    bool freed() const { return object == nullptr; }
};

// New, replaced and freed objects of a document, in ascending order of number.
using ChangedObjects = std::map<std::uint32_t, ChangedSlot>;

// Calls `visit(number)` for each number whose slot differs between two change maps of one
// reading of a file (set, replaced or freed in either direction), in ascending order. Slots are
// compared by identity: an object replaced by an equal copy counts as different.
template <class Visit>
void for_each_difference(const ChangedObjects& before, const ChangedObjects& after,
                         Visit&& visit) {
    auto old_it = before.begin();
    auto new_it = after.begin();
    while (old_it != before.end() || new_it != after.end()) {
        if (new_it == after.end() || (old_it != before.end() && old_it->first < new_it->first)) {
            visit(old_it->first);
            ++old_it;
        } else if (old_it == before.end() || new_it->first < old_it->first) {
            visit(new_it->first);
            ++new_it;
        } else {
            if (old_it->second.generation != new_it->second.generation ||
                old_it->second.object != new_it->second.object)
                visit(new_it->first);
            ++old_it;
            ++new_it;
        }
    }
}

// Identifies one state of a document; stamps hold it weakly. Renewed when cached objects become
// invalid (for example when the read-side encryption is set up).
struct IdentityToken {};
using Identity = std::shared_ptr<const IdentityToken>;

inline Identity new_identity() {
    return std::make_shared<const IdentityToken>();
}

// The state of a document at one moment, so that a cached result can be reused while nothing
// has changed. Live slots share their objects with the document; matching compares them by
// identity, never by content.
struct DocumentStamp {
    std::weak_ptr<const IdentityToken> identity;
    Dictionary trailer;
    ChangedObjects changes;

    bool matches(const Identity& current_identity, const Dictionary& current_trailer,
                 const ChangedObjects& current_changes) const;
};

}  // namespace folionix::cos
