#pragma once

#include <set>
#include <vector>

namespace folionix::ui::combine {

// The items of `list`, in its order, that are members of both `first` and `second`.
template <typename T>
std::vector<T> in_both(const std::vector<T>& list, const std::set<T>& first,
                       const std::set<T>& second) {
    std::vector<T> out;
    for (const T& item : list) {
        if (first.contains(item) && second.contains(item)) out.push_back(item);
    }
    return out;
}

}  // namespace folionix::ui::combine
