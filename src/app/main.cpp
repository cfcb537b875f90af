/*
 * Runs the process-wide set-up first, then the main routine on the arguments after the program
 * name, and hands its status to the script and worker shutdown before returning it.
 */
#include <string>
#include <vector>

#include "app/startup.hpp"
#include "app/thread_limit.hpp"
#include "base/free_memory.hpp"
#include "engine_mupdf/readable_check.hpp"
#include "js/script_wait.hpp"
#include "platform/worker_registry.hpp"

#if defined(__SANITIZE_ADDRESS__)
#include "app/gl_driver_leaks.hpp"

extern "C" const char* __lsan_default_suppressions() {
    return folionix::app::kGlDriverLeakSuppressions;
}
#endif

int main(int argc, char** argv) {
    folionix::base::map_large_blocks_apart();
    folionix::app::limit_recognition_threads();
#if defined(__SANITIZE_ADDRESS__)
    folionix::app::keep_gl_driver_loaded();
#endif
    // With argc 3 this holds argv[1] and argv[2]; with argc 0 both ends are argv, so the range is
    // empty instead of reversed.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const int status =
        folionix::app::main_routine(arguments, folionix::engine_mupdf::readable_check());
    folionix::js::leave_script_runs(status);
    // Workers still reading a paragraph or a page read the statics destroyed after this.
    folionix::platform::leave_workers(status);
    return status;
}
