#pragma once

namespace folionix::js {

// A step of the tests' own inside one native call, which never looks at the run's interrupt:
// while one is set, each AcroForm run's global has a function `nativeTestStep()` that calls it
// on the script thread. The program never sets one; tests of a run stuck in the engine do.
using NativeTestStep = void (*)();

// Sets the step for the runs that start from now on; null removes the function from them.
void set_native_test_step(NativeTestStep step);
NativeTestStep native_test_step();

}  // namespace folionix::js
