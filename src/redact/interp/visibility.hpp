#pragma once

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "redact/interp/context.hpp"

namespace folionix::redact {

// Whether content governed by an optional-content property (a group, or a membership dictionary
// with its groups, policy and visibility expression) is hidden, the context's `off_groups` being
// the groups that are off by default. Nothing is hidden unless the context removes hidden
// content. Expressions are followed 64 deep and 4096 nodes far at most; what cannot be decided
// within that counts as hidden when an off group may be involved. A property given by reference
// is decided once per context; the off groups that visible content still depends on (through a
// visible membership dictionary) join the context's `kept_off_groups`.
bool optional_content_hidden(interp::PassContext& context, const cos::Document& document,
                             const cos::Object& property);

}  // namespace folionix::redact
