#pragma once

#include <string_view>

namespace folionix::base {

// The version the program reports about itself: on the command line, in the log, in the About
// notice and to the update check. The one place it is written: the build takes it from here.
inline constexpr std::string_view program_version = "0.10.4";

}  // namespace folionix::base
