#pragma once

// The run's loop limit bounds the script's own loops, not the steps the engine's
// built-ins take for one call of the script (loop_count.hpp). The built-ins written in script are
// told apart by their frames; the few written in the engine's own code that look at the run's
// interrupt at every element leave no frame of their own, so the host calls them with the
// script's frames hidden. A script function such a built-in calls back (a `toString`, a
// `toJSON`, a replacer) runs in frames of its own, which count again.
#include "js/host/jsapi.hpp"

namespace folionix::js {

// Calls one of the engine's own functions as a built-in's uncounted steps.
bool call_uncounted(JSContext* cx, JS::HandleValue self, JS::HandleValue function,
                    const JS::HandleValueArray& args, JS::MutableHandleValue result);

// Whether the run's interrupt came from inside `call_uncounted`, no script code running since.
bool in_uncounted_call(JSContext* cx);

// Array.prototype.join and JSON.stringify of the current realm, replaced by functions of the
// same name and length that call the engine's own uncounted.
bool install_uncounted_built_ins(JSContext* cx);

}  // namespace folionix::js
