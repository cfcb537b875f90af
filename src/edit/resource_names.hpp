#pragma once

#include <functional>
#include <string>

#include "cos/object.hpp"

namespace folionix::edit {

// Whether an entry of a resource category already holds what is being added.
using HoldsWanted = std::function<bool(const cos::Object&)>;

// A resource name for a value in one resource category: `base` when it is free or already holds
// the value, else the first free or holding one of "base-1", "base-2", ... A name that holds
// something else is never reused, so an addition cannot change what earlier content draws.
std::string choose_resource_name(const cos::Dictionary& category, const std::string& base,
                                 const HoldsWanted& holds_wanted);

// The same, where holding the value means an entry equal to it.
std::string choose_resource_name(const cos::Dictionary& category, const std::string& base,
                                 const cos::Object& value);

}  // namespace folionix::edit
