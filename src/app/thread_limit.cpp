#include "app/thread_limit.hpp"

#include <unistd.h>

#include <cstdlib>

namespace folionix::app {

void limit_recognition_threads(char** argv) {
    if (std::getenv("OMP_THREAD_LIMIT") != nullptr) return;
    if (::setenv("OMP_THREAD_LIMIT", "1", 0) != 0) return;
    ::execv("/proc/self/exe", argv);
    // Could not start again: run on with the runtime's own limit.
}

}  // namespace folionix::app
