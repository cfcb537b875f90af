#pragma once

#include <chrono>

namespace folionix::js {

// What a thread does while it waits for a script it started. Without one it simply blocks; the
// window's thread installs one so that it keeps drawing and answering while the script runs.
class ScriptWait {
  public:
    virtual ~ScriptWait() = default;
    // Called often (every few milliseconds) while the run lasts, outside every lock of the
    // script thread, with how long the run has lasted. True asks the run to stop: it is then
    // told to, like a run past its time limit. Must not start another script.
    virtual bool waiting(std::chrono::milliseconds ran) = 0;
    // Once after a run during which `waiting` was called, when the waiting is over.
    virtual void ended() = 0;
};

// Installs the calling thread's wait for the runs it starts from now on; null removes it. The
// wait must outlive its installation.
void set_script_wait(ScriptWait* wait);

// The message of a run the user stopped.
inline constexpr const char* kStoppedText = "the script was stopped";
// The message of a run stopped by its memory bound, which the window also tells as a notice.
inline constexpr const char* kOutOfMemoryText = "the script ran out of memory";
// The message of a run stopped by its loop limit (JavaScript and FormCalc alike), which the
// window also tells as a notice.
inline constexpr const char* kLoopLimitText = "the script looped too many times";

// Called at the end of the program with its exit status: a script given up on that is still
// inside the engine (one long native step) is waited for a moment, and when it still runs the
// process ends here with that status, since taking the engine down under it would crash.
void leave_script_runs(int status);

}  // namespace folionix::js
