#pragma once

#include <functional>

#include "js/host/host_state.hpp"
#include "js/host/jsapi.hpp"
#include "js/xfa/run_formcalc.hpp"

namespace folionix::js::xfa {

// Runs one JavaScript XFA request in a fresh global of the script thread's context: builds the
// arena and the host objects, calls `started` just before the script itself runs, and answers
// with everything the script did, also after it failed.
Answer run_javascript(JSContext* cx, RunSlot& slot, const Request& request,
                      const DocumentFacts& facts, const std::function<void()>& started);

}  // namespace folionix::js::xfa
