#pragma once

// The bare names a JavaScript XFA script sees: the children of the node whose event runs and of
// each of its ancestors, nearer ones first.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "js/xfa/dom.hpp"

namespace folionix::js::xfa {

// Whether a form name can be a global of the script: an identifier of ASCII letters, digits,
// "_" and "$" not starting with a digit, and none of the words that would break the script's
// own syntax where it is used bare.
bool is_bindable_name(std::string_view name);

struct ScopeName {
    std::string name;
    std::size_t node = 0;
    // The parent whose instance manager "_name" gives, for a repeatable instance.
    std::optional<std::size_t> manager_parent;
};

// Each bindable name once, from the current node's children outwards through at most 64
// ancestors; of same-named siblings the first in document order.
std::vector<ScopeName> scope_names(const Dom& dom);

}  // namespace folionix::js::xfa
