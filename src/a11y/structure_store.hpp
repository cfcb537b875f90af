#pragma once

#include <expected>

#include "cos/document.hpp"

namespace folionix::a11y {

// Points the catalog at a structure tree root and sets its MarkInfo (existing keys keep their
// place). New and changed objects themselves go through cos::Document::add_object and
// replace_object, which keep the next-number hint past them.
std::expected<void, cos::Error> link_struct_tree_root(cos::Document& document, cos::ObjectId catalog,
                                                      cos::Dictionary mark_info, cos::ObjectId root);

// The catalog's MarkInfo entries (a reference followed) with Marked set to true.
cos::Dictionary marked_info(const cos::Document& document, const cos::Dictionary& catalog);

}  // namespace folionix::a11y
