#pragma once

#include <string_view>

namespace folionix::app {

// The version the program reports about itself.
inline constexpr std::string_view version_text = "0.10.4";

}  // namespace folionix::app
