#include "platform/termination_signals.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace folionix::platform {
namespace {

using namespace std::chrono_literals;

std::atomic<int> wakes{0};

// The wake runs on the listening thread: wait for it a while rather than assume it ran.
bool woken_after(int before) {
    for (int i = 0; i < 400 && wakes.load() == before; ++i) std::this_thread::sleep_for(5ms);
    return wakes.load() > before;
}

class TerminationSignals : public ::testing::Test {
  protected:
    void SetUp() override {
        listen_for_termination([] { wakes.fetch_add(1); });
        take_termination_request();
    }
};

TEST_F(TerminationSignals, EachEndingSignalBecomesOneRequestAndAWake) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const int before = wakes.load();
        // The process survives the signal: the default action would end the test here.
        ASSERT_EQ(::raise(signal), 0);
        ASSERT_TRUE(woken_after(before));
        EXPECT_TRUE(termination_requested());  // a look leaves the request for the frame
        EXPECT_TRUE(take_termination_request());
        EXPECT_FALSE(take_termination_request());
    }
}

TEST_F(TerminationSignals, NoWakeOnceStoppedButTheRequestIsKept) {
    stop_waking_on_termination();
    const int before = wakes.load();
    ASSERT_EQ(::raise(SIGTERM), 0);
    for (int i = 0; i < 200 && !termination_requested(); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(take_termination_request());
    EXPECT_EQ(wakes.load(), before);
}

TEST_F(TerminationSignals, AForkedChildsSignalIsNotThisProgramsRequest) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::raise(SIGTERM);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(take_termination_request());
}

}  // namespace
}  // namespace folionix::platform
