#pragma once

#include "a11y/tree/structure_navigation.hpp"

// The structure-tree readers the redaction's clean-ups use: the same readers the accessibility
// checker walks the tree with, so both see one tree the same way.
namespace folionix::redact {

using a11y::element_kids;
using a11y::is_removed_object_reference;
using a11y::kid_mcid;
using a11y::tree_node_children;

}  // namespace folionix::redact
