#pragma once

#include "js/host/jsapi.hpp"

namespace folionix::js {

// Replaces String.prototype.normalize of the current realm with one that a stop can end inside
// the normalization of a long run of combining marks (string_normalize.cpp says why).
bool install_bounded_normalize(JSContext* cx);

}  // namespace folionix::js
