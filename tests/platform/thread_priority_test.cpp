#include "platform/thread_priority.hpp"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <thread>
#include <utility>

namespace folionix::platform {
namespace {

// A thread started beside the caller starts off the caller's processor, on any other it may use.
TEST(ThreadPriority, AThreadBesideTheCallerStartsOffItsProcessor) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "one processor only";
    for (int attempt = 0; attempt < 20; ++attempt) {
        pthread_attr_t attr;
        ASSERT_EQ(pthread_attr_init(&attr), 0);
        const int before = sched_getcpu();
        const BesideCaller beside = start_beside_caller(attr);
        const int after = sched_getcpu();
        cpu_set_t start;
        CPU_ZERO(&start);
        ASSERT_EQ(pthread_attr_getaffinity_np(&attr, sizeof start, &start), 0);
        pthread_attr_destroy(&attr);
        if (before != after) continue;  // moved meanwhile: ask again
        ASSERT_TRUE(beside.known);
        EXPECT_TRUE(CPU_EQUAL(&beside.allowed, &allowed));
        EXPECT_FALSE(CPU_ISSET(before, &start));
        EXPECT_EQ(CPU_COUNT(&start), CPU_COUNT(&allowed) - 1);
        return;
    }
    GTEST_SKIP() << "the test thread kept moving between processors";
}

int own_nice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

// Once started it takes back the caller's processors and a smaller share of them, as a batch
// thread that never puts off one that wakes. The suite may itself run under `nice`, so the share
// is counted from the caller's.
TEST(ThreadPriority, AThreadGivingWayRunsBelowTheCallerOnItsProcessors) {
    const int caller_nice = own_nice();
    const int caller_policy = sched_getscheduler(0);
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    const BesideCaller beside = start_beside_caller(attr);
    pthread_attr_destroy(&attr);
    int nice = 0;
    int policy = -1;
    cpu_set_t now;
    CPU_ZERO(&now);
    std::thread([&] {
        give_way_to_window(beside);
        nice = own_nice();
        policy = sched_getscheduler(0);
        sched_getaffinity(0, sizeof now, &now);
    }).join();
    EXPECT_EQ(nice, beside_window_nice(caller_nice));
    if (caller_nice < 19) {
        EXPECT_GT(nice, caller_nice);
    }
    EXPECT_EQ(policy, SCHED_BATCH);
    EXPECT_TRUE(CPU_EQUAL(&now, &beside.allowed));
    // The caller itself is left as it was.
    EXPECT_EQ(own_nice(), caller_nice);
    EXPECT_EQ(sched_getscheduler(0), caller_policy);
}

// Below the caller by the same steps whatever the caller runs at, as far as Linux goes.
TEST(ThreadPriority, TheNiceBesideTheWindowIsCountedFromTheCallers) {
    const std::pair<int, int> cases[] = {{0, 5}, {5, 10}, {-3, 2}, {14, 19}, {16, 19}, {19, 19}};
    for (const auto& [caller, beside] : cases) EXPECT_EQ(beside_window_nice(caller), beside) << caller;
}

}  // namespace
}  // namespace folionix::platform
