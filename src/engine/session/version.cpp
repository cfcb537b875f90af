#include "engine/session/version.hpp"

namespace folionix::engine {

std::string version() {
    return "0.10.4";
}

}  // namespace folionix::engine
