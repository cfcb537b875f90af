#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>
#include <utility>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "jobs/background_result.hpp"
#include "platform/thread_priority.hpp"

namespace folionix::jobs {
namespace {

// Dropping the future of work still running returns at once (std::async's last future would wait
// here for the work, which is held until after the drop); the work then ends on its worker.
TEST(BackgroundResult, DroppingTheFutureNeverWaitsForTheWork) {
    std::latch release(1);
    std::atomic<bool> done = false;
    {
        auto result = background_result("test-held", [&] {
            release.wait();
            done = true;
            return 7;
        });
        EXPECT_NE(result.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    }
    EXPECT_FALSE(done) << "the drop returned while the work was held";
    release.count_down();
    for (int i = 0; i < 1000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(done);
}

TEST(BackgroundResult, GivesTheValueOrWhatTheWorkThrew) {
    EXPECT_EQ(background_result("test-value", [] { return 42; }).get(), 42);
    auto failed = background_result("test-throw", []() -> int { throw std::runtime_error("no"); });
    EXPECT_THROW(failed.get(), std::runtime_error);
}

// Work beside the typing gives way to the window's thread; other work shares the processor evenly.
// Both are measured against the caller's own priority: the suite may run under `nice`.
TEST(BackgroundResult, WorkBesideTheWindowRunsBelowIt) {
    const auto priority = [] {
        return std::pair{getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), sched_getscheduler(0)};
    };
    const auto caller = priority();
    EXPECT_EQ(background_result("test-beside", priority, Share::beside_window).get(),
              std::pair(platform::beside_window_nice(caller.first), SCHED_BATCH));
    EXPECT_EQ(background_result("test-even", priority).get(), caller);
}

}  // namespace
}  // namespace folionix::jobs
