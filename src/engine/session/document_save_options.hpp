#pragma once

#include <cstdint>

#include "cos/save_options.hpp"
#include "engine/session/clock.hpp"

namespace folionix::engine {

// What every save of a document is given: the modification date (the injected clock's time,
// else the system's; none before 1970 on the system clock) and the seed of a new file
// identifier, mixed with the save time and the document id so that new files don't share one.
cos::SaveOptions document_save_options(const Clock& clock, std::uint64_t id);

}  // namespace folionix::engine
