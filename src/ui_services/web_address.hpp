#pragma once

#include <string_view>

#include "platform/error.hpp"

namespace folionix::ui {

// Opens a web address in the user's browser through xdg-open, started directly with the address
// as its one argument (never through a shell), and reaps it in the background. Only fixed
// addresses of the program itself are passed here, never text from documents or other input.
platform::Result<void> open_web_address(std::string_view address);

}  // namespace folionix::ui
