#pragma once

#include <set>
#include <vector>

namespace folionix::ui::combine {

// The items that are members of both sets, in the order of the list.
template <typename T, typename Compare>
std::vector<T> in_both(const std::vector<T>& items, const std::set<T, Compare>& first,
                       const std::set<T, Compare>& second) {
    std::vector<T> kept;
    for (const T& item : items) {
        if (first.contains(item) && second.contains(item))
            kept.push_back(item);
    }
    return kept;
}

}  // namespace folionix::ui::combine
