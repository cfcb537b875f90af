#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace folionix::ui::canvas {

// The pages shown together with the current one: its spread when pages stand side by side
// (the cover alone first when asked for), else the page itself.
std::vector<std::uint64_t> spread_pages(std::uint64_t page_count, std::uint64_t current,
                                        bool side_by_side, bool cover_alone);

// True when neither table knows the id.
template <typename Value>
bool id_is_new(const std::map<std::uint64_t, Value>& by_id, const std::set<std::uint64_t>& ids,
               std::uint64_t id) {
    return !by_id.contains(id) && !ids.contains(id);
}

}  // namespace folionix::ui::canvas
