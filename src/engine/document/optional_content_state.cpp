/*
 * Picks the groups whose state byte equals the one asked for and turns their ids into reference
 * objects; no match gives an empty list.
 */
#include "engine/document/optional_content_state.hpp"

namespace folionix::engine {

std::vector<cos::Object> ocg_refs_in_state(std::span<const OcgState> groups, std::uint8_t state) {
    std::vector<cos::Object> refs;
    for (const OcgState& group : groups) {
        if (group.state == state)
            refs.emplace_back(cos::ObjectId{group.number, group.generation});
    }
    return refs;
}

}  // namespace folionix::engine
