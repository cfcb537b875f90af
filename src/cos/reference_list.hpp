#pragma once

#include <span>
#include <vector>

#include "cos/object.hpp"

namespace folionix::cos {

// The ids of the elements that are references, in order and with repeats; other elements,
// arrays and dictionaries among them, are passed over without looking inside.
inline std::vector<ObjectId> collect_references(std::span<const Object> elements) {
    std::vector<ObjectId> ids;
    for (const Object& element : elements) {
        if (const std::optional<ObjectId> id = element.as_reference())
            ids.push_back(*id);
    }
    return ids;
}

}  // namespace folionix::cos
