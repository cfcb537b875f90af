#pragma once

#include "js/host/jsapi.hpp"

namespace folionix::js {

// Replaces String.prototype.indexOf, lastIndexOf, includes, split, replace and replaceAll of the
// current realm with versions that a stop can end inside a long search (string_search.cpp says
// why).
bool install_bounded_searches(JSContext* cx);

}  // namespace folionix::js
