#include "cos/changed_objects.hpp"

#include <algorithm>

namespace folionix::cos {

bool DocumentStamp::matches(const Identity& current_identity, const Dictionary& current_trailer,
                            const ChangedObjects& current_changes) const {
    // A weak handle to a dead token never matches, even if a new token reuses its address.
    Identity held = identity.lock();
    if (!held || held != current_identity) {
        return false;
    }
    if (!(trailer == current_trailer)) {
        return false;
    }
    return std::ranges::equal(changes, current_changes, [](const auto& a, const auto& b) {
        return a.first == b.first && a.second.generation == b.second.generation &&
               a.second.object == b.second.object;
    });
}

}  // namespace folionix::cos
