#pragma once

#include "js/host/jsapi.hpp"
#include "js/script_records.hpp"

namespace folionix::js {

// Defines the host's globals on a fresh global, in their fixed order; gives the event object
// that the runner reads back after the scripts.
bool install_host(JSContext* cx, JS::HandleObject global, const Event& event,
                  JS::MutableHandleObject event_object);

}  // namespace folionix::js
