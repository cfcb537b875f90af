#pragma once

#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"

namespace folionix::organize {

// Lists copied optional-content groups (source id, target id) in the target catalog's
// /OCProperties, so that they work as layers; a group hidden by default in the source stays
// hidden.
Result<void> merge_optional_content(
    cos::Document& target, const cos::Document& source,
    const std::vector<std::pair<cos::ObjectId, cos::ObjectId>>& groups);

}  // namespace folionix::organize
