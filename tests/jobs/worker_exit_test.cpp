#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "jobs/background_result.hpp"

namespace folionix::jobs {
namespace {

using namespace std::chrono_literals;

// Stands for the statics a worker reads (the spelling dictionaries, fonts): destroyed by the
// program's exit handlers. A worker that finds it destroyed ends the process with SIGABRT, as a
// read of a destroyed dictionary ends it with SIGSEGV.
struct ReadAtExit {
    std::atomic<bool> destroyed = false;
    std::atomic<bool> started = false;
    std::atomic<bool> read = false;
    ~ReadAtExit() {
        destroyed = true;
        // Gives a worker still running the moment to read it destroyed, which would otherwise
        // be a matter of the machine's load.
        for (int i = 0; i < 200 && started && !read; ++i) std::this_thread::sleep_for(10ms);
    }
};

ReadAtExit read_at_exit;

// The test passes while its work still runs; the test program then ends. Its end must wait for
// the work before the statics go, so the program exits 0 and never dies after the PASSED line.
TEST(WorkerExit, WorkStillRunningWhenTheProgramEndsReadsNoDestroyedStatic) {
    read_at_exit.started = true;
    auto dropped = background_result("test-at-exit", [] {
        std::this_thread::sleep_for(300ms);
        if (read_at_exit.destroyed) std::abort();
        read_at_exit.read = true;
        return 0;
    });
    EXPECT_NE(dropped.wait_for(0s), std::future_status::ready);
}

}  // namespace
}  // namespace folionix::jobs
