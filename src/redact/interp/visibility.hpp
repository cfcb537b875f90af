#pragma once

#include <set>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace folionix::redact::interp {

// Whether content governed by an optional-content property (a group, or a membership dictionary
// with its groups, policy and visibility expression) is hidden when `off` holds the groups that
// are off by default. Expressions are followed 64 deep and 4096 nodes far at most; what cannot
// be decided within that counts as hidden when an off group may be involved. Off groups that
// visible content still depends on (through a visible membership dictionary) join `kept`.
bool optional_content_hidden(const cos::Document& document, const cos::Object& property,
                             const std::set<cos::ObjectId>& off, std::set<cos::ObjectId>& kept);

}  // namespace folionix::redact::interp
