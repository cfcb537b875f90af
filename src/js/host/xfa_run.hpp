#pragma once

#include <functional>

#include "js/host/host_state.hpp"
#include "js/host/jsapi.hpp"
#include "js/xfa/run_formcalc.hpp"

namespace folionix::js::xfa {

// Runs one JavaScript XFA request over the request's arena in a fresh global of the script
// thread's context: builds the host objects, calls `started` just before the script itself runs,
// and answers with the script's value or failure; the caller finishes the answer from the arena.
Answer run_javascript(JSContext* cx, RunSlot& slot, const Request& request, Dom& dom,
                      const std::function<void()>& started);

}  // namespace folionix::js::xfa
