#pragma once

#include "js/host/jsapi.hpp"

namespace folionix::js {

// Replaces JSON.parse of the current realm with one that charges the engine's reading of a
// deeply nested text to the run's bound (json_parse.cpp says why).
bool install_bounded_json_parse(JSContext* cx);

}  // namespace folionix::js
