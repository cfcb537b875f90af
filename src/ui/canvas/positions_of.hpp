#pragma once

#include <cstddef>
#include <ranges>
#include <string_view>
#include <vector>

namespace folionix::ui::canvas {

// For each name in order, the position of the first entry whose `name` equals it; names that
// no entry has are left out.
template <std::ranges::input_range Names, std::ranges::forward_range Entries>
std::vector<std::size_t> positions_of(const Names& names, const Entries& entries) {
    std::vector<std::size_t> positions;
    for (const auto& name : names) {
        std::size_t at = 0;
        for (const auto& entry : entries) {
            if (std::string_view(entry.name) == std::string_view(name)) {
                positions.push_back(at);
                break;
            }
            ++at;
        }
    }
    return positions;
}

}  // namespace folionix::ui::canvas
