#pragma once

#include <string_view>

#include "ui/automation/host.hpp"
#include "ui/automation/link.hpp"

namespace folionix::ui::control {

// Answers one request on the interface thread. Never blocks: input methods queue their input and
// answer after it has been delivered, screenshots when the picture arrives.
Outcome handle(std::string_view method, const Json& params, Host& host, InputQueue& shared);

}  // namespace folionix::ui::control
