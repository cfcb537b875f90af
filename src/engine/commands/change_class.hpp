#pragma once

#include <cstdint>

namespace folionix::engine {

// What follow-up work a committed change needs, derived from the kind of its operation.
enum class ChangeClass : std::uint8_t {
    Other = 0,
    Metadata = 1,
    Comments = 2,
    FormFill = 3,
    Links = 4,
    Content = 5,
};

}  // namespace folionix::engine
