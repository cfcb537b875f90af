#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "js/formcalc/error.hpp"
#include "js/formcalc/interp.hpp"

namespace folionix::js::formcalc {

using NodeSet = std::vector<std::size_t>;
using SeenNodes = std::unordered_set<std::size_t>;

// Appends the indices of one lookup that are not yet in `seen`, in order, then counts one step.
// Fails with "a list is too long" once the list would pass kMaxListLength entries.
Result<void> append_unique_nodes(Interp& interp, NodeSet& set, SeenNodes& seen,
                                 const NodeSet& batch);

// Node values for the indices that name a live node of the form, in order, duplicates kept;
// indices beyond the node list and removed instances are skipped.
std::vector<Value> node_values(const NodeSet& indices, const FormAccess& form);

// The pieces of a comma-separated list, trimmed of white space, empty pieces dropped.
std::vector<std::string> split_comma_list(std::string_view text);

}  // namespace folionix::js::formcalc
