#pragma once

#include <string>

namespace folionix::engine {

// The program's version as shown on the command line and in the log.
std::string version();

}  // namespace folionix::engine
