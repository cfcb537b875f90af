#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

#include "platform/worker_registry.hpp"

namespace folionix::platform {
namespace {

using namespace std::chrono_literals;

std::atomic<bool> thread_object_alive = false;

// A thread's own object read at its end, like a render context's clone.
struct ThreadObject {
    ThreadObject() { thread_object_alive = true; }
    ~ThreadObject() {
        std::this_thread::sleep_for(50ms);
        thread_object_alive = false;
    }
};

// The count falls only once the thread's own objects are gone; a bounded wait says whether
// every worker ended, and a worker never started is not counted.
TEST(WorkerRegistry, CountsAWorkerUntilItsThreadAndItsThreadObjectsEnd) {
    const int before = running_workers();
    std::latch release(1);
    std::thread(counted_worker([&release] {
        thread_local ThreadObject object;
        release.wait();
    })).detach();
    EXPECT_EQ(running_workers(), before + 1);
    EXPECT_FALSE(wait_for_workers(50ms)) << "the worker is held";
    release.count_down();
    ASSERT_TRUE(wait_for_workers(5s));
    EXPECT_FALSE(thread_object_alive) << "counted out before its thread's objects were gone";
    EXPECT_TRUE(workers_told_to_stop());

    { auto unstarted = counted_worker([] {}); }
    EXPECT_EQ(running_workers(), before);
}

}  // namespace
}  // namespace folionix::platform
