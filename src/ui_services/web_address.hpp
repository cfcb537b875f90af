#pragma once

#include <string_view>

#include "platform/error.hpp"

namespace folionix::ui {

// Opens a web (http, https) or e-mail (mailto) address with the desktop's handler through
// xdg-open, started directly with the address as its one argument (never through a shell), and
// reaps it in the background. Addresses from documents reach here only after the link check and
// the user's yes; anything else, or one with spaces or control characters, is refused (EINVAL).
platform::Result<void> open_web_address(std::string_view address);

}  // namespace folionix::ui
