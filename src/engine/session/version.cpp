/*
 * Copies the base library's program version into a string the caller owns.
 */
#include "engine/session/version.hpp"

#include "base/version.hpp"

namespace folionix::engine {

std::string version() {
    return std::string(base::program_version);
}

}  // namespace folionix::engine
