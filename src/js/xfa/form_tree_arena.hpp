#pragma once

// The scripting form tree of an XFA form as a run's arena takes it.

#include "js/xfa/dom.hpp"
#include "xfa/form_tree.hpp"

namespace folionix::js::xfa {

// The same nodes with the tree's kinds mapped onto the arena's classes (their numbering
// differs: the arena's 0 is its own root).
FormNode arena_form(const ::folionix::xfa::FormNode& node);

}  // namespace folionix::js::xfa
