/*
 * Keeps the step in one process-wide atomic, so that threads may set and read it concurrently.
 */
#include "js/native_test_step.hpp"

#include <atomic>

namespace folionix::js {
namespace {

std::atomic<NativeTestStep> step{nullptr};

}  // namespace

void set_native_test_step(NativeTestStep new_step) { step.store(new_step); }

NativeTestStep native_test_step() { return step.load(); }

}  // namespace folionix::js
