#pragma once

#include <dlfcn.h>

namespace folionix::app {

// For sanitizer builds. Mesa's OpenGL driver keeps a few small allocations until the process
// ends and is unloaded before the leak check runs, so its frames cannot be named: programs keep
// it loaded and leave its own allocations out of the leak check (their
// __lsan_default_suppressions returns these lines), which still reports ours.
inline constexpr const char* kGlDriverLeakSuppressions =
    "leak:swrast_dri.so\nleak:libGLX_mesa.so\nleak:libGL.so\nleak:libglfw.so\n";

inline void keep_gl_driver_loaded() {
    for (const char* lib : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        ::dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    }
}

}  // namespace folionix::app
