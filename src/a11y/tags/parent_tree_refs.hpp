#pragma once

#include <cstdint>
#include <expected>

#include "a11y/tags/tag_edit.hpp"
#include "cos/document.hpp"

namespace folionix::a11y {

// Replaces the element's references under one key of the parent tree (a page's StructParents)
// by null, so the slots of the page's other marked content keep their places. Only the top
// level Nums of a parent tree held by reference is searched.
std::expected<void, AltError> clear_parent_tree_references(cos::Document& document,
                                                           std::int64_t key, cos::ObjectId element);

}  // namespace folionix::a11y
