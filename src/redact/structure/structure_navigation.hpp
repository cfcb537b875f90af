#pragma once

#include <optional>

#include "a11y/tree/structure_navigation.hpp"
#include "redact/error.hpp"

// The structure-tree readers the redaction's clean-ups use: the same readers the accessibility
// checker walks the tree with, so both see one tree the same way.
namespace folionix::redact {

using a11y::element_kids;
using a11y::is_removed_object_reference;
using a11y::kid_mcid;
using a11y::tree_node_children;

// The page found for each ancestor climbed during one clean-up.
using PageMemo = a11y::PageMemo;

// The page of an element with no Pg of its own and none inherited, from the nearest ancestor
// (through P) that has one; every ancestor climbed is remembered in the memo with the answer.
// A climb longer than 256 ancestors, or one that meets an ancestor twice, is refused as tags
// that can't be cleaned, the memo left as it was.
Result<std::optional<cos::ObjectId>> page_from_ancestors(const cos::Document& document,
                                                         const cos::Dictionary& element,
                                                         PageMemo& memo);

}  // namespace folionix::redact
