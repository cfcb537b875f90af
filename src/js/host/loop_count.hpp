#pragma once

#include <cstdint>

struct JSContext;

namespace folionix::js {

// The loop iterations and calls of a run's own script, which its loop limit bounds. The engine
// calls the run's interrupt at every loop head and function entry, its built-ins written in
// script (`fill`, `repeat`, `map` ...) included, and so do those written in its own code that
// the host calls uncounted (`join`, `JSON.stringify`: uncounted_built_ins.hpp). Both do a
// script's one call over a million elements and are not the script's loops. Which code the
// engine is in is looked at now and then, since the look costs far more than a call; the calls
// since the last look are counted as that code's.
class LoopCount {
  public:
    // One call of the run's interrupt; true once the script's own count is past `limit`.
    bool passed(JSContext* cx, std::uint64_t limit);

  private:
    std::uint32_t next_look();

    std::uint64_t counted_ = 0;
    std::uint32_t since_look_ = 0;
    std::uint32_t look_after_ = 1;
    std::uint32_t seed_ = 0x9e3779b9u;
};

}  // namespace folionix::js
