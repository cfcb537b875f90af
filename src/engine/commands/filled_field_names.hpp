#pragma once

#include <string>
#include <vector>

#include "engine/commands/edit_op.hpp"

namespace folionix::engine {

// Which fields an edit fills or clears, for the scripts that run after a commit: a filled
// field's full name is appended; clearing the form sets `cleared`; a batch counts each of its
// operations in order.
void filled_field_names(const EditOp& op, std::vector<std::string>& names, bool& cleared);

}  // namespace folionix::engine
