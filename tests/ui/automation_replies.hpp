#pragma once

#include <string>

#include "ui/automation/link.hpp"

// Reading requests and immediate replies in the automation tests.
namespace folionix::ui::control {

inline Json parse(const char* text) { return Json::parse(text); }

inline std::string error_of(const Outcome& outcome) {
    return std::get<ReplyNow>(outcome).reply.error();
}

inline Json value_of(const Outcome& outcome) {
    return std::get<ReplyNow>(outcome).reply.value();
}

}  // namespace folionix::ui::control
