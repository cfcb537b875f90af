#pragma once

#include "js/host/jsapi.hpp"

namespace folionix::js {

// Replaces BigInt, BigInt.asIntN and BigInt.asUintN of the current realm with functions that a
// stop can end while they read a long text of digits (big_int_reading.cpp says why).
bool install_bounded_big_int_reading(JSContext* cx);

}  // namespace folionix::js
