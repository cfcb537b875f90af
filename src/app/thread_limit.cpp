/*
 * Sets one environment variable unless it already has a value.
 */
#include "app/thread_limit.hpp"

#include <cstdlib>

namespace folionix::app {

void limit_recognition_threads() {
    ::setenv("OMP_THREAD_LIMIT", "1", 0);
}

}  // namespace folionix::app
