#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>

#include "jobs/background_result.hpp"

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

}  // namespace
}  // namespace folionix::jobs
