#pragma once

#include "js/host/jsapi.hpp"

namespace folionix::js {

// String.prototype.replace and replaceAll looking for a text, bounded like the searches of
// string_search.cpp; their callee's slots are those of string_slices.hpp.
bool bounded_replace(JSContext* cx, JS::CallArgs& args);
bool bounded_replace_all(JSContext* cx, JS::CallArgs& args);

}  // namespace folionix::js
