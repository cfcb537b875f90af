#pragma once

#include <cstdint>
#include <unordered_map>

#include "cos/object_id.hpp"

namespace folionix::cos {

// Old object id to new object number, built by a full rewrite that numbers objects afresh.
using RenumberMap = std::unordered_map<ObjectId, std::uint32_t>;

}  // namespace folionix::cos
