#pragma once

#include "js/host/jsapi.hpp"

namespace folionix::js {

// Replaces BigInt.prototype.toString of the current realm with one that a stop can end while it
// writes the digits of a long number (big_int_digits.cpp says why).
bool install_bounded_big_int_digits(JSContext* cx);

}  // namespace folionix::js
