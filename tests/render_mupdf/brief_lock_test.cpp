#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "render/mupdf/mupdf_context.hpp"

namespace folionix::render::mupdf {
namespace {

std::chrono::nanoseconds thread_processor_time() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A page's time limit counts its worker's processor time: a worker that waits for MuPDF's lock
// while the holder is off its processor (a busy machine) must not use up that time waiting.
TEST(BriefLock, AWaiterUsesNoProcessorTimeWhileTheHolderIsAway) {
    BriefLock lock;
    lock.lock();
    std::atomic<bool> waiting{false};
    std::chrono::nanoseconds used{};
    std::thread waiter([&] {
        const auto start = thread_processor_time();
        waiting = true;
        lock.lock();
        used = thread_processor_time() - start;
        lock.unlock();
    });
    while (!waiting) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    lock.unlock();
    waiter.join();
    EXPECT_LT(used, std::chrono::milliseconds(40));
}

TEST(BriefLock, KeepsOutEveryOtherHolder) {
    BriefLock lock;
    long count = 0;  // written only under the lock
    constexpr int threads = 6;
    constexpr int rounds = 50000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < rounds; ++i) {
                lock.lock();
                const long seen = count;
                if (i % 1000 == 0) std::this_thread::yield();  // a holder that loses its turn
                count = seen + 1;
                lock.unlock();
            }
        });
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(count, long{threads} * rounds);
}

}  // namespace
}  // namespace folionix::render::mupdf
