#pragma once

#include <unordered_set>

#include "cos/object_id.hpp"

namespace folionix::cos {

// Visited sets of walks, and the objects on a walk's current path.
using ObjectIdSet = std::unordered_set<ObjectId>;

}  // namespace folionix::cos
