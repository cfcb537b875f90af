#pragma once

#include "forms/button_action.hpp"

namespace folionix::ui::field_props {

// An owned copy of a push button's action, for a request that outlives the field list it was
// read from: running the action may queue an edit that replaces that list.
inline folionix::forms::ButtonAction clone_value(const folionix::forms::ButtonAction& action) {
    return action;
}

}  // namespace folionix::ui::field_props
