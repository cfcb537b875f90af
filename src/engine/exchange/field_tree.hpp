#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/exchange/field_data.hpp"

// Full field names split back into the tree of partial names that FDF and XFDF record, keeping
// the order in which each name was first met.
namespace folionix::engine::exchange {

struct FieldNode {
    std::string part;
    const FieldData* data = nullptr;  // the value of this node, when the data names it
    std::vector<std::unique_ptr<FieldNode>> children;
};

FieldNode field_tree(const std::vector<FieldData>& fields);

}  // namespace folionix::engine::exchange
